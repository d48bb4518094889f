// The journal entry screen's voucher work on a journal of 1,000,000 lines (MDR_BENCH_LINES
// changes the size): writing a voucher and reloading it, loading what the screen needs when it
// opens, and the voucher list. Timed operations report the median and 90th percentile of
// single runs ("median_ms", "p90_ms"); preparing each run (typing the lines) is not timed.

#include "EntryTiming.h"
#include "LargeJournal.h"

#include "journal/JournalStatements.h"
#include "journal/VoucherEntry.h"
#include "store/Database.h"
#include "tax/TaxCategories.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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
    Database unit;
    AppState state;

    Journal() {
        if (qEnvironmentVariableIsSet("MDR_BENCH_LINES")) lines = qEnvironmentVariableIntValue("MDR_BENCH_LINES");
        const auto started = Clock::now();
        vouchers = bench::createLargeJournal(dir.path(), lines);
        std::fprintf(stderr, "journal of %d lines in %d vouchers made in %.1f s\n", lines, vouchers,
                     std::chrono::duration<double>(Clock::now() - started).count());
        master.open(QDir(dir.path()).filePath(QString::fromLatin1(kMasterDatabaseFile)));
        unit.open(bench::largeJournalUnitFolder(dir.path()) + QString::fromLatin1(kUnitDatabaseFile));
        fillTaxTables(state);
        state.taxMode = kTaxModeGeneral;
        state.fiscalStart = QDate(2025, 1, 1);
        fillTaxLabels(state);
        printPlans();
        compareWithLiteralList();
    }

    // The list answers the screen takes (count, last number) against the literal query's.
    void compareWithLiteralList() const {
        Statement rows = unit.prepare(QString::fromLatin1(kLiteralList));
        int count = 0, last = 0;
        while (rows.step()) {
            ++count;
            last = rows.integer(0);
        }
        VoucherList list(unit);
        list.refresh();
        std::fprintf(stderr, "literal list: %d rows, last %d; voucher list: %d vouchers, last %d\n", count, last,
                     list.count(), list.lastNumber());
    }

    void printPlans() const {
        auto show = [&](const char* name, const char* sql) {
            Statement plan = unit.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromUtf8(sql));
            QStringList steps;
            while (plan.step()) steps << plan.text(3);
            std::fprintf(stderr, "  %-18s %s\n", name, steps.join(QStringLiteral(" / ")).toUtf8().constData());
        };
        std::fprintf(stderr, "query plans:\n");
        for (const journal_sql::NamedStatement& statement : journal_sql::kReadingStatements)
            show(statement.name, statement.sql);
        show("literal list", kLiteralList);
    }

    static constexpr char kLiteralList[] = "Select Distinct SNo,hizuke,FlgT From Denpyou1 Order By SNo";
};

Journal& journal() {
    static Journal instance;
    return instance;
}

void requireOk(benchmark::State& state, const PutOutcome& put) {
    if (!put.ok()) state.SkipWithError(put.message.toUtf8().constData());
}

void BM_OpenEntryScreen(benchmark::State& state) {
    Journal& j = journal();
    timeEach(
        state, [] {},
        [&] {
            VoucherEntry entry(j.state, j.master, j.unit);
            entry.mode = EntryMode::NewVoucher;
            entry.prepareEntryTables();
            entry.firstActivation();
            benchmark::DoNotOptimize(entry.list().count());
            benchmark::DoNotOptimize(entry.currentVoucherNo);
        });
}

void BM_WriteNewVoucherAndReload(benchmark::State& state) {
    Journal& j = journal();
    VoucherEntry entry(j.state, j.master, j.unit);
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

// writeVoucher alone: it ends by reloading (a blank next voucher), as the screen's write command does.
void BM_WriteNewVoucher(benchmark::State& state) {
    Journal& j = journal();
    VoucherEntry entry(j.state, j.master, j.unit);
    entry.prepareEntryTables();
    entry.firstActivation();
    qlonglong amount = 5000;
    timeEach(
        state, [&] { typeVoucher(j.master, ++amount); }, [&] { requireOk(state, entry.writeVoucher()); });
}

void BM_CorrectVoucherAndReload(benchmark::State& state) {
    Journal& j = journal();
    VoucherEntry entry(j.state, j.master, j.unit);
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

void BM_LoadVoucherForCorrection(benchmark::State& state) {
    Journal& j = journal();
    VoucherEntry entry(j.state, j.master, j.unit);
    entry.prepareEntryTables();
    entry.firstActivation();
    std::mt19937 random(11);
    timeEach(
        state, [] {},
        [&] { entry.openForCorrection(1 + static_cast<int>(random() % static_cast<unsigned>(j.vouchers))); });
}

void BM_PageToNextVoucher(benchmark::State& state) {
    Journal& j = journal();
    VoucherEntry entry(j.state, j.master, j.unit);
    entry.prepareEntryTables();
    entry.firstActivation();
    entry.openForCorrection(j.vouchers / 2);
    timeEach(
        state, [] {}, [&] { entry.moveByPage(true); });
}

void BM_CountVouchers(benchmark::State& state) {
    Journal& j = journal();
    VoucherList list(j.unit);
    timeEach(
        state, [] {}, [&] { list.refresh(); });
}

// The screen's list query as written, read to its end: count and last number.
void BM_LiteralVoucherListQuery(benchmark::State& state) {
    Journal& j = journal();
    timeEach(
        state, [] {},
        [&] {
            Statement rows = j.unit.prepare(QString::fromLatin1(Journal::kLiteralList));
            int count = 0, last = 0;
            while (rows.step()) {
                ++count;
                last = rows.integer(0);
            }
            benchmark::DoNotOptimize(count);
            benchmark::DoNotOptimize(last);
        });
}

BENCHMARK(BM_OpenEntryScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_WriteNewVoucherAndReload)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_WriteNewVoucher)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_CorrectVoucherAndReload)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_LoadVoucherForCorrection)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_PageToNextVoucher)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_CountVouchers)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_LiteralVoucherListQuery)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
