// The monthly totals (computeMonthlyTotals, movement view, tax-exclusive basis so every taxed
// line is split) against the engine benchmark's bare pass over the same journal lines, at
// 100,000 and 1,000,000 lines. BM_MonthlyAlternating runs the two in turn, each timed on its
// own, so both see the same load of a shared machine; its counters give the mean times and
// the ratio, printed again at the end.
//
// The journals come from the shared large-journal generator, with an adjustment voucher in
// every hundred.

#include "AgainstBarePass.h"
#include "LargeJournal.h"

#include "reports/MonthlyTotals.h"
#include "store/Database.h"
#include "tax/TaxCategories.h"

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
    Database master;
    Database unit;
    AppState state;

    explicit Journal(int lines) {
        bench::createLargeJournal(dir.path(), lines);
        master.open(dir.filePath(QString::fromLatin1(kMasterDatabaseFile)));
        unit.open(bench::largeJournalUnitFolder(dir.path()) + QString::fromLatin1(kUnitDatabaseFile));
        unit.exec("UPDATE denpyou1 SET FlgU = CASE WHEN SNo % 100 = 0 THEN 1 ELSE 0 END");
        fillTaxTables(state);
        state.taxMode = kTaxModeGeneral;
        state.taxBasis = 1;
        state.roundingMode = 0;
        state.adjustmentMode = 0;
        state.fiscalStart = QDate(2025, 1, 1);
    }
};

Journal& journal(int lines) {
    static std::map<int, std::unique_ptr<Journal>> journals;
    auto& slot = journals[lines];
    if (!slot) slot = std::make_unique<Journal>(lines);
    return *slot;
}

void runMonthly(Journal& j) { computeMonthlyTotals(j.master, j.unit, j.state, MonthlyView::Movement); }

void BM_MonthlyAlternating(benchmark::State& st) {
    Journal& j = journal(static_cast<int>(st.range(0)));
    bench::timeAgainstBarePass(st, j.unit, "monthly", [&] { runMonthly(j); });
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const int iterations[] = {20, 8};
    for (int i = 0; i < 2; ++i)
        benchmark::RegisterBenchmark("BM_MonthlyAlternating", BM_MonthlyAlternating)
            ->Arg(kSizes[i])
            ->Iterations(iterations[i])
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    mdr::bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nMonthly totals / bare pass, run alternately\n");
    for (const auto& [name, values] : reporter.counters)
        std::printf("  %s: bare %.2f ms, monthly %.2f ms, ratio %.2f\n", name.c_str(),
                    static_cast<double>(values.at("bare_ms")), static_cast<double>(values.at("monthly_ms")),
                    static_cast<double>(values.at("ratio")));
    benchmark::Shutdown();
    return 0;
}
