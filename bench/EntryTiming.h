#pragma once
// What the benchmarks of voucher entry share: timing single runs with their median and 90th
// percentile, and a voucher typed over the entry grid's rows.

#include "journal/EntryTables.h"
#include "store/Database.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace mdr::bench {

// The CPU time of the calling thread, in milliseconds.
inline double threadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Times `run` alone per iteration (after `prepare`), reporting "median_ms" and "p90_ms" by the
// clock and "median_cpu_ms", the CPU time it took (what the clock adds to it is waiting, mostly
// for the disk to take a commit).
template <typename Prepare, typename Run>
void timeEach(benchmark::State& state, Prepare prepare, Run run) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> times, cpuTimes;
    for (auto _ : state) {
        prepare();
        const double cpuStarted = threadCpuMilliseconds();
        const auto started = Clock::now();
        run();
        const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        cpuTimes.push_back(threadCpuMilliseconds() - cpuStarted);
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1000);
    }
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    std::sort(cpuTimes.begin(), cpuTimes.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["p90_ms"] = times[times.size() * 9 / 10];
    state.counters["median_cpu_ms"] = cpuTimes[cpuTimes.size() / 2];
}

// Two lines typed over a blank or loaded voucher (its lines emptied first), as the grid would
// post them.
inline void typeVoucher(const Database& master, qlonglong amount) {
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

}  // namespace mdr::bench
