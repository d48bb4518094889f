// The consumption-tax worksheets (general and simplified, a full year into their scratch
// tables) against the engine benchmark's bare pass over the same journal lines, at 100,000 and
// 1,000,000 lines. Each benchmark runs the two in turn, each timed on its own, so both see the
// same load of a shared machine; its counters give the mean times and the ratio, printed again
// at the end.
//
// The journals come from the shared large-journal generator: three accounts taxable (FlgF 1),
// a third of the debit sides at code 3. For the simplified worksheet the sales account carries
// a business class and the credit sides of sales a code of their own.

#include "AgainstBarePass.h"
#include "LargeJournal.h"

#include "store/Database.h"
#include "tax/TaxCategories.h"
#include "tax/TaxWorksheet.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

using namespace mdr;

constexpr int kSizes[] = {100000, 1000000};
const QDate kFrom(2025, 1, 1);
const QDate kTo(2025, 12, 31);

struct Journal {
    QTemporaryDir dir;
    Database master;
    Database unit;
    AppState state;

    explicit Journal(int lines) {
        bench::createLargeJournal(dir.path(), lines);
        master.open(dir.filePath(QString::fromLatin1(kMasterDatabaseFile)));
        unit.open(bench::largeJournalUnitFolder(dir.path()) + QString::fromLatin1(kUnitDatabaseFile));
        // Sales on the credit side at a class of their own, as a simplified unit enters them.
        unit.exec("UPDATE denpyou1 SET RflgS = 1 + SNo % 12 WHERE Rcode = '4010'");
        fillTaxTables(state);
        state.taxMode = kTaxModeGeneral;
        state.roundingMode = kRoundHalfUp;
    }
};

Journal& journal(int lines) {
    static std::map<int, std::unique_ptr<Journal>> journals;
    auto& slot = journals[lines];
    if (!slot) slot = std::make_unique<Journal>(lines);
    return *slot;
}

void BM_GeneralWorksheetAlternating(benchmark::State& st) {
    Journal& j = journal(static_cast<int>(st.range(0)));
    j.unit.exec("UPDATE kamoku SET FlgF = 1 WHERE code IN ('4010', '5020', '6100')");
    bench::timeAgainstBarePass(st, j.unit, "worksheet",
                               [&] { computeGeneralTaxWorksheet(j.master, j.unit, j.state, kFrom, kTo); });
}

void BM_SimplifiedWorksheetAlternating(benchmark::State& st) {
    Journal& j = journal(static_cast<int>(st.range(0)));
    j.unit.exec(
        "UPDATE kamoku SET FlgF = CASE code WHEN '4010' THEN 3 ELSE NULL END "
        "WHERE code IN ('4010', '5020', '6100')");
    bench::timeAgainstBarePass(st, j.unit, "worksheet",
                               [&] { computeSimplifiedTaxWorksheet(j.master, j.unit, kFrom, kTo); });
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const int iterations[] = {20, 6};
    for (int i = 0; i < 2; ++i) {
        benchmark::RegisterBenchmark("BM_GeneralWorksheetAlternating", BM_GeneralWorksheetAlternating)
            ->Arg(kSizes[i])
            ->Iterations(iterations[i])
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_SimplifiedWorksheetAlternating", BM_SimplifiedWorksheetAlternating)
            ->Arg(kSizes[i])
            ->Iterations(iterations[i])
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    mdr::bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTax worksheets / bare pass, run alternately\n");
    for (const auto& [name, values] : reporter.counters)
        std::printf("  %s: bare %.2f ms, worksheet %.2f ms, ratio %.2f\n", name.c_str(),
                    static_cast<double>(values.at("bare_ms")), static_cast<double>(values.at("worksheet_ms")),
                    static_cast<double>(values.at("ratio")));
    benchmark::Shutdown();
    return 0;
}
