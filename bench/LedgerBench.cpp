// The general ledger of every account ("すべて印刷（勘定科目）") against the bare pass of the
// balance computation's benchmark over the same journal, at 100,000 and 1,000,000 lines. The
// bare pass reads the computation's columns of every denpyou1 line with the SQLite C API and
// adds the two amounts into an array by account code; the ledger build reads the journal once,
// in stored order, and makes every row of every account's listing (tax-exclusive basis, so
// taxed lines are split). BM_Alternating runs the two in turn, each timed on its own,
// so that both see the same load of a shared machine; the program ends with ledger / bare pass.

#include "AgainstBarePass.h"
#include "LargeJournal.h"

#include "reports/Ledger.h"
#include "store/AppState.h"
#include "store/Database.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

namespace {

using namespace mdr;

constexpr int kSizes[] = {100000, 1000000};

struct Journal {
    QTemporaryDir dir;
    Database unit;
    int lines;

    explicit Journal(int count) : lines(count) {
        bench::createLargeJournal(dir.path(), count);
        unit.open(bench::largeJournalUnitFolder(dir.path()) + QString::fromLatin1(kUnitDatabaseFile));
        // Every hundredth voucher an adjustment, as in the computation's benchmark.
        unit.exec("PRAGMA synchronous = OFF");
        unit.exec("UPDATE denpyou1 SET FlgU = CASE WHEN SNo % 100 = 0 THEN 1 ELSE 0 END");
    }
};

Journal& journal(int lines) {
    static std::map<int, std::unique_ptr<Journal>> journals;
    auto& slot = journals[lines];
    if (!slot) slot = std::make_unique<Journal>(lines);
    return *slot;
}

// Every ordinary account over the whole year.
std::size_t ledgerOfAll(const Database& unit) {
    LedgerRules rules{QDate(2025, 1, 1), QDate(2025, 12, 31), 0, 1, 0};
    LedgerRequest request;
    request.scope = LedgerScope::All;
    const Ledger ledger = buildLedger(unit, rules, request);
    std::size_t rows = 0;
    for (const LedgerGroup& group : ledger.groups) rows += group.rows.size();
    return rows;
}

void BM_BarePass(benchmark::State& st) {
    Journal& j = journal(static_cast<int>(st.range(0)));
    for (auto _ : st) benchmark::DoNotOptimize(bench::bareJournalPass(j.unit));
    st.SetItemsProcessed(st.iterations() * st.range(0));
}

void BM_LedgerAllAccounts(benchmark::State& st) {
    Journal& j = journal(static_cast<int>(st.range(0)));
    for (auto _ : st) benchmark::DoNotOptimize(ledgerOfAll(j.unit));
    st.SetItemsProcessed(st.iterations() * st.range(0));
}

void BM_Alternating(benchmark::State& st) {
    Journal& j = journal(static_cast<int>(st.range(0)));
    bench::timeAgainstBarePass(st, j.unit, "ledger", [&] { benchmark::DoNotOptimize(ledgerOfAll(j.unit)); });
}

void registerBenchmarks() {
    for (int lines : kSizes) {
        benchmark::RegisterBenchmark("BM_BarePass", BM_BarePass)->Arg(lines)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_LedgerAllAccounts", BM_LedgerAllAccounts)
            ->Arg(lines)
            ->Unit(benchmark::kMillisecond);
    }
    const int alternations[] = {20, 5};
    for (int i = 0; i < 2; ++i)
        benchmark::RegisterBenchmark("BM_Alternating", BM_Alternating)
            ->Arg(kSizes[i])
            ->Iterations(alternations[i])
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerBenchmarks();
    mdr::bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nLedger of every account / bare pass, run alternately\n");
    for (const auto& [name, values] : reporter.counters) {
        if (name.rfind("BM_Alternating/", 0) != 0) continue;
        std::printf("  %s: bare %9.2f ms, ledger %9.2f ms, ratio %.2f\n", name.c_str(),
                    static_cast<double>(values.at("bare_ms")), static_cast<double>(values.at("ledger_ms")),
                    static_cast<double>(values.at("ratio")));
    }
    benchmark::Shutdown();
    return 0;
}
