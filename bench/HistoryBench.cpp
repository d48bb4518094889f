// What the journal history costs on a journal of 1,000,000 lines (MDR_BENCH_LINES changes the
// size): writing a new voucher and reloading it, correcting a voucher and reloading it, and the
// replacing CSV import of the whole journal, each once on a connection without the history and
// once on a connection that records it. Timed operations report the median and 90th percentile
// of single runs ("median_ms", "p90_ms"); preparing each run (typing the lines) is not timed.

#include "EntryTiming.h"
#include "LargeJournal.h"

#include "journal/JournalCsv.h"
#include "journal/JournalHistory.h"
#include "journal/VoucherEntry.h"
#include "store/Database.h"
#include "tax/TaxCategories.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <random>
#include <vector>

namespace {

using namespace mdr;
using mdr::bench::timeEach;
using mdr::bench::typeVoucher;
using Clock = std::chrono::steady_clock;

struct Journal {
    QTemporaryDir dir;
    int lines = 1000000;
    int vouchers = 0;
    Database master;
    Database plain;     // no history
    Database recorded;  // the history attached
    AppState state;
    QString csv;

    Journal() {
        if (qEnvironmentVariableIsSet("MDR_BENCH_LINES")) lines = qEnvironmentVariableIntValue("MDR_BENCH_LINES");
        const auto started = Clock::now();
        vouchers = bench::createLargeJournal(dir.path(), lines);
        std::fprintf(stderr, "journal of %d lines in %d vouchers made in %.1f s\n", lines, vouchers,
                     std::chrono::duration<double>(Clock::now() - started).count());
        master.open(QDir(dir.path()).filePath(QString::fromLatin1(kMasterDatabaseFile)));
        const QString file = bench::largeJournalUnitFolder(dir.path()) + QString::fromLatin1(kUnitDatabaseFile);
        plain.open(file);
        recorded.open(file);
        JournalHistory::attach(recorded);
        fillTaxTables(state);
        state.taxMode = kTaxModeGeneral;
        state.fiscalStart = QDate(2025, 1, 1);
        fillTaxLabels(state);
        csv = QDir(dir.path()).filePath(QStringLiteral("Denpyo.CSV"));
        exportJournalCsv(plain, {0, std::numeric_limits<int>::max()}, csv);
    }

    const Database& unit(bool history) const { return history ? recorded : plain; }
    qint64 historyRecords() const {
        return plain.scalar(QStringLiteral("SELECT COUNT(*) FROM JournalHistory")).toLongLong();
    }
};

Journal& journal() {
    static Journal instance;
    return instance;
}

void requireOk(benchmark::State& state, const Outcome& outcome) {
    if (!outcome.ok()) state.SkipWithError(outcome.message.toUtf8().constData());
}

// Argument 0: without the history; 1: with it.
void BM_WriteNewVoucherAndReload(benchmark::State& state) {
    Journal& j = journal();
    VoucherEntry entry(j.state, j.master, j.unit(state.range(0) != 0));
    entry.prepareEntryTables();
    entry.firstActivation();
    qlonglong amount = 1000;
    timeEach(
        state, [&] { typeVoucher(j.master, ++amount); },
        [&] {
            requireOk(state, entry.writeVoucher());
            entry.loadVoucher();
        });
}

void BM_CorrectVoucherAndReload(benchmark::State& state) {
    Journal& j = journal();
    VoucherEntry entry(j.state, j.master, j.unit(state.range(0) != 0));
    entry.prepareEntryTables();
    entry.firstActivation();
    std::mt19937 random(7);
    timeEach(
        state,
        [&] {
            entry.openForCorrection(1 + static_cast<int>(random() % static_cast<unsigned>(j.vouchers)));
            typeVoucher(j.master, 2000);
        },
        [&] {
            requireOk(state, entry.writeVoucher());
            entry.loadVoucher();
        });
}

void BM_ImportJournalCsvReplaceAll(benchmark::State& state) {
    Journal& j = journal();
    CsvImport last;
    timeEach(
        state, [] {},
        [&] {
            last = importJournalCsv(j.unit(state.range(0) != 0), j.csv, CsvImportMode::ReplaceAll);
            requireOk(state, last.outcome);
        });
    state.counters["journal"] = static_cast<double>(last.journalLines);
    state.counters["history_records"] = static_cast<double>(j.historyRecords());
}

}  // namespace

BENCHMARK(BM_WriteNewVoucherAndReload)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_CorrectVoucherAndReload)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_ImportJournalCsvReplaceAll)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
