// The auxiliary journal operations on a journal of 1,000,000 lines (MDR_BENCH_LINES changes the
// size): the CSV export of the whole journal, the import of that file in the replacing and the
// overwriting mode (every line then differs from the journal's), and renumbering by date, once
// on the journal as generated (numbers already in date order) and once after the vouchers'
// dates were scrambled, so that the date order differs from the stored order. Each run is timed
// alone; its preparation is not (Google Benchmark's CPU column does include it).

#include "LargeJournal.h"

#include "journal/JournalCsv.h"
#include "journal/JournalMaintenance.h"
#include "store/AppState.h"
#include "store/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <limits>

namespace {

using namespace mdr;
using Clock = std::chrono::steady_clock;

struct Journal {
    QTemporaryDir dir;
    int lines = 1000000;
    Database master;
    Database unit;
    QString csv;

    Journal() {
        if (qEnvironmentVariableIsSet("MDR_BENCH_LINES")) lines = qEnvironmentVariableIntValue("MDR_BENCH_LINES");
        const auto started = Clock::now();
        const int vouchers = bench::createLargeJournal(dir.path(), lines);
        std::fprintf(stderr, "journal of %d lines in %d vouchers made in %.1f s\n", lines, vouchers,
                     std::chrono::duration<double>(Clock::now() - started).count());
        master.open(QDir(dir.path()).filePath(QString::fromLatin1(kMasterDatabaseFile)));
        unit.open(bench::largeJournalUnitFolder(dir.path()) + QString::fromLatin1(kUnitDatabaseFile));
        csv = QDir(dir.path()).filePath(QStringLiteral("Denpyo.CSV"));
    }

    qint64 count() const { return unit.scalar(QStringLiteral("SELECT COUNT(*) FROM denpyou1")).toLongLong(); }
};

Journal& journal() {
    static Journal instance;
    return instance;
}

template <typename Prepare, typename Run>
void timeEach(benchmark::State& state, Prepare prepare, Run run) {
    for (auto _ : state) {
        prepare();
        const auto started = Clock::now();
        run();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - started).count());
    }
}

void requireOk(benchmark::State& state, const Outcome& outcome) {
    if (!outcome.ok()) state.SkipWithError(outcome.message.toUtf8().constData());
}

void BM_ExportJournalCsv(benchmark::State& state) {
    Journal& j = journal();
    qint64 written = 0;
    timeEach(
        state, [] {},
        [&] {
            CsvExport result = exportJournalCsv(j.unit, {0, std::numeric_limits<int>::max()}, j.csv);
            requireOk(state, result.outcome);
            written = result.lines;
        });
    state.counters["lines"] = static_cast<double>(written);
    state.counters["file_MB"] = static_cast<double>(QFileInfo(j.csv).size()) / (1 << 20);
}

template <typename Prepare>
void importCase(benchmark::State& state, CsvImportMode mode, Prepare prepare) {
    Journal& j = journal();
    if (!QFileInfo::exists(j.csv)) exportJournalCsv(j.unit, {0, std::numeric_limits<int>::max()}, j.csv);
    CsvImport last;
    timeEach(state, prepare, [&] {
        last = importJournalCsv(j.unit, j.csv, mode);
        requireOk(state, last.outcome);
    });
    state.counters["stored"] = static_cast<double>(last.stored);
    state.counters["journal"] = static_cast<double>(last.journalLines);
}

void BM_ImportJournalCsvReplaceAll(benchmark::State& state) {
    importCase(state, CsvImportMode::ReplaceAll, [] {});
}

// Every line of the file is in the journal with another amount, so every line is overwritten.
void BM_ImportJournalCsvAddOverwrite(benchmark::State& state) {
    Journal& j = journal();
    importCase(state, CsvImportMode::AddOverwrite,
               [&] { j.unit.exec(QStringLiteral("UPDATE denpyou1 SET Lkingaku = Lkingaku + 1")); });
}

void BM_RenumberInDateOrder(benchmark::State& state) {
    Journal& j = journal();
    timeEach(
        state, [] {}, [&] { requireOk(state, renumberByDate(j.unit)); });
    state.counters["lines"] = static_cast<double>(j.count());
}

// Every voucher gets another day of the year, spread by a multiplicative hash of its number.
void BM_RenumberScrambledDates(benchmark::State& state) {
    Journal& j = journal();
    timeEach(
        state,
        [&] {
            j.unit.exec(QStringLiteral(
                "UPDATE denpyou1 SET hizuke = date('2025-01-01', '+' || ((SNo * 7919) % 365) || ' days')"));
        },
        [&] { requireOk(state, renumberByDate(j.unit)); });
    state.counters["lines"] = static_cast<double>(j.count());
}

BENCHMARK(BM_ExportJournalCsv)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportJournalCsvReplaceAll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportJournalCsvAddOverwrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RenumberInDateOrder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RenumberScrambledDates)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
