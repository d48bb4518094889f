// The balance computation (computeBalances) against a bare pass over the same journal lines, at 10,000,
// 100,000 and 1,000,000 lines, in one run. The bare pass reads the same columns of every
// denpyou1 line with the SQLite C API and adds the two amounts into an array by account code;
// computeBalances does the whole computation (tax-exclusive basis, so every taxed line is split) and
// commits it. BM_Alternating runs the two in turn, timed one by one, which keeps the ratio
// honest on a machine shared with other work. After the timings the program prints computeBalances /
// bare pass per size (from the separate runs and from the alternating ones) and the memory
// a computeBalances run adds at its peak (resident set high-water mark over the resident set before the
// run, and SQLite's own allocation high-water mark), for the worst case also with the building of
// its description summary.
//
// The journals come from the shared large-journal generator (first built-in chart, tax
// category 3 on a third of the debit sides, Japanese descriptions), and get three
// sub-accounts on the bank account 1120, an adjustment voucher in every hundred and a voucher
// number after the "／" of the sales descriptions, so that no two of those are alike.

#include "AgainstBarePass.h"
#include "LargeJournal.h"

#include "engine/BalanceEngine.h"
#include "store/Database.h"
#include "tax/TaxCategories.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

using namespace mdr;
using Clock = std::chrono::steady_clock;

constexpr int kSizes[] = {10000, 100000, 1000000};

struct Journal {
    QTemporaryDir dir;
    Database unit;
    AppState state;

    explicit Journal(int lines) {
        const auto started = Clock::now();
        const int vouchers = bench::createLargeJournal(dir.path(), lines);
        unit.open(bench::largeJournalUnitFolder(dir.path()) + QString::fromLatin1(kUnitDatabaseFile));
        enrich();
        std::fprintf(stderr, "journal of %d lines in %d vouchers made in %.1f s\n", lines, vouchers,
                     std::chrono::duration<double>(Clock::now() - started).count());
        fillTaxTables(state);
        state.taxMode = kTaxModeGeneral;
        state.taxBasis = 1;
        state.roundingMode = 0;
        state.adjustmentMode = 0;
        state.fiscalStart = QDate(2025, 1, 1);
    }

    void enrich() {
        unit.exec("PRAGMA synchronous = OFF");
        Transaction transaction(unit);
        unit.exec("UPDATE kamoku SET FlgD = 1 WHERE code = '1120'");
        unit.exec(
            "INSERT INTO hojokamoku (kamoku_CD, hojo_CD, \"補助科目名\", \"期首繰越\") VALUES "
            "('1120', '001', '東都銀行', 1000000), ('1120', '002', '城南信金', 500000), "
            "('1120', '003', 'ゆうちょ', NULL)");
        unit.exec("UPDATE denpyou1 SET LHcode = printf('%03d', 1 + SNo % 3) WHERE Lcode = '1120'");
        unit.exec("UPDATE denpyou1 SET RHcode = printf('%03d', 1 + (SNo + 1) % 3) WHERE Rcode = '1120'");
        unit.exec("UPDATE denpyou1 SET FlgU = CASE WHEN SNo % 100 = 0 THEN 1 ELSE 0 END");
        unit.exec("UPDATE denpyou1 SET tekiyou1 = tekiyou1 || ' 請求No.' || SNo WHERE tekiyou1 LIKE '売上／%'");
        transaction.commit();
        unit.exec("PRAGMA synchronous = FULL");
    }
};

Journal& journal(int lines) {
    static std::map<int, std::unique_ptr<Journal>> journals;
    auto& slot = journals[lines];
    if (!slot) slot = std::make_unique<Journal>(lines);
    return *slot;
}

void runCalcA(Journal& j, const CalcProgress& progress = {}) {
    computeBalances(j.unit, j.state, QDate(2025, 1, 1), QDate(2025, 4, 1), QDate(2025, 12, 31), progress);
}

void BM_BarePass(benchmark::State& st) {
    Journal& j = journal(static_cast<int>(st.range(0)));
    for (auto _ : st) benchmark::DoNotOptimize(bench::bareJournalPass(j.unit));
    st.SetItemsProcessed(st.iterations() * st.range(0));
}

void BM_CalcA(benchmark::State& st) {
    Journal& j = journal(static_cast<int>(st.range(0)));
    for (auto _ : st) runCalcA(j);
    st.SetItemsProcessed(st.iterations() * st.range(0));
}

// As the period dialog runs it: with a progress callback, which first counts the lines.
void BM_CalcAWithProgress(benchmark::State& st) {
    Journal& j = journal(static_cast<int>(st.range(0)));
    qint64 reports = 0;
    for (auto _ : st) runCalcA(j, [&](qint64, qint64) { ++reports; });
    benchmark::DoNotOptimize(reports);
    st.SetItemsProcessed(st.iterations() * st.range(0));
}

// The two alternately, each timed on its own, so that both see the same load of a shared
// machine; the counters give their mean times and the ratio.
void BM_Alternating(benchmark::State& st) {
    Journal& j = journal(static_cast<int>(st.range(0)));
    bench::timeAgainstBarePass(st, j.unit, "CalcA", [&] { runCalcA(j); });
}

// Both for one size after the other, so each pair sees the same state of the machine.
void registerBenchmarks() {
    for (int lines : kSizes) {
        benchmark::RegisterBenchmark("BM_BarePass", BM_BarePass)->Arg(lines)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_CalcA", BM_CalcA)->Arg(lines)->Unit(benchmark::kMillisecond);
    }
    const int alternations[] = {200, 40, 10};
    for (int i = 0; i < 3; ++i)
        benchmark::RegisterBenchmark("BM_Alternating", BM_Alternating)
            ->Arg(kSizes[i])
            ->Iterations(alternations[i])
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_CalcAWithProgress", BM_CalcAWithProgress)
        ->Arg(kSizes[2])
        ->Unit(benchmark::kMillisecond);
}

// Keeps the mean real time of every run for the ratios printed at the end.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> milliseconds, cpuMilliseconds;
    std::map<std::string, benchmark::UserCounters> counters;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean") {
                milliseconds[run.run_name.str()] = run.GetAdjustedRealTime();
                cpuMilliseconds[run.run_name.str()] = run.GetAdjustedCPUTime();
                counters[run.run_name.str()] = run.counters;
            }
        ConsoleReporter::ReportRuns(runs);
    }
};

long statusKilobytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(static_cast<qsizetype>(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The resident-set high-water mark starts again from the current resident set.
bool resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// With buildDescriptions, the run is followed by the building of its description summary
// (ensureDescriptionTotals), as when a screen asks for it.
void measureMemory(const char* what, int lines, bool buildDescriptions = false) {
    Journal& j = journal(lines);
    malloc_trim(0);  // memory freed by earlier runs goes back, so it is not reused unseen
    const long before = statusKilobytes("VmRSS:");
    const bool reset = resetPeak();
    const sqlite3_int64 sqliteBefore = sqlite3_memory_used();
    sqlite3_memory_highwater(1);
    const auto started = Clock::now();
    runCalcA(j);
    if (buildDescriptions) ensureDescriptionTotals(j.unit);
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    const long peak = statusKilobytes("VmHWM:");
    const sqlite3_int64 sqlitePeak = sqlite3_memory_highwater(0);
    std::printf(
        "  %8d lines%s: resident set +%.2f MiB%s (peak %.1f MiB in all), SQLite allocations +%.2f MiB, "
        "%.0f ms\n",
        lines, what, (peak - before) / 1024.0, reset ? "" : " (high-water mark not reset)", peak / 1024.0,
        static_cast<double>(sqlitePeak - sqliteBefore) / (1024.0 * 1024.0), seconds * 1000);
}

void reportMemory() {
    std::printf("\nPeak memory a computeBalances run adds\n");
    for (int lines : kSizes) measureMemory("", lines);
    // The worst case for the description summary: no two lines alike before the "／".
    Journal& largest = journal(kSizes[2]);
    largest.unit.exec("PRAGMA synchronous = OFF");
    largest.unit.exec("UPDATE denpyou1 SET tekiyou1 = '請求No.' || rowid");
    largest.unit.exec("PRAGMA synchronous = FULL");
    measureMemory(", every description different", kSizes[2]);
    measureMemory(", every description different, its description summary built", kSizes[2], true);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerBenchmarks();
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nCalcA / bare pass\n");
    for (int lines : kSizes) {
        const std::string bare = "BM_BarePass/" + std::to_string(lines);
        const std::string calc = "BM_CalcA/" + std::to_string(lines);
        if (!reporter.milliseconds.count(bare) || !reporter.milliseconds.count(calc)) continue;
        std::printf(
            "  %8d lines: bare %9.2f ms, computeBalances %9.2f ms, ratio %.2f (CPU time: %.2f / %.2f ms, %.2f)\n",
            lines, reporter.milliseconds[bare], reporter.milliseconds[calc],
            reporter.milliseconds[calc] / reporter.milliseconds[bare], reporter.cpuMilliseconds[bare],
            reporter.cpuMilliseconds[calc], reporter.cpuMilliseconds[calc] / reporter.cpuMilliseconds[bare]);
    }
    std::printf("\nCalcA / bare pass, run alternately\n");
    for (int lines : kSizes) {
        for (const auto& [name, values] : reporter.counters) {
            if (name.rfind("BM_Alternating/" + std::to_string(lines) + "/", 0) != 0) continue;
            std::printf("  %8d lines: bare %9.2f ms, computeBalances %9.2f ms, ratio %.2f\n", lines,
                        static_cast<double>(values.at("bare_ms")), static_cast<double>(values.at("CalcA_ms")),
                        static_cast<double>(values.at("ratio")));
        }
    }
    reportMemory();
    benchmark::Shutdown();
    return 0;
}
