// What the journal history costs on a journal of 1,000,000 lines (MDR_BENCH_LINES changes the
// size): writing a new voucher and reloading it, correcting a voucher and reloading it, and the
// replacing CSV import of the whole journal, each once on a connection without the history and
// once on a connection that records it. Timed operations report the median and 90th percentile
// of single runs ("median_ms", "p90_ms"); preparing each run (typing the lines) is not timed.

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

template <typename Prepare, typename Run>
void timeEach(benchmark::State& state, Prepare prepare, Run run) {
    std::vector<double> times;
    for (auto _ : state) {
        prepare();
        const auto started = Clock::now();
        run();
        const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1000);
    }
    std::sort(times.begin(), times.end());
    if (times.empty()) return;
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["p90_ms"] = times[times.size() * 9 / 10];
}

// Two lines typed over the voucher on screen (its lines emptied first).
void typeVoucher(const Database& master, qlonglong amount) {
    std::vector<EntryRow> rows = readEntryRows(master);
    for (EntryRow& row : rows) {
        EntryRow blank;
        blank.SNo = row.SNo;
        blank.Sub_No = row.Sub_No;
        row = blank;
    }
    rows[0].debit.code = QStringLiteral("5020");
    rows[0].debit.amount = Money::fromYen(amount);
    rows[0].debit.category = QStringLiteral("3");
    rows[0].tekiyou1 = QStringLiteral("仕入／東京商事");
    rows[1].credit.code = QStringLiteral("1110");
    rows[1].credit.amount = Money::fromYen(amount);
    fillEntryRows(master, rows);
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
