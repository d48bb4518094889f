#pragma once
// Timing a whole-journal computation against the bare journal pass: on every iteration the two
// run in turn, each timed on its own, so both see the same state of the machine and the ratio
// stays steady on a busy machine. The counters "bare_ms", "<name>_ms" and "ratio" carry the
// result; RecordingReporter keeps them for the summary a benchmark prints at its end.

#include "LargeJournal.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace mdr::bench {

inline void timeAgainstBarePass(benchmark::State& st, const Database& unit, const std::string& name,
                                const std::function<void()>& work) {
    using Clock = std::chrono::steady_clock;
    double bareSeconds = 0, workSeconds = 0;
    for (auto _ : st) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(bareJournalPass(unit));
        const auto middle = Clock::now();
        work();
        const auto end = Clock::now();
        bareSeconds += std::chrono::duration<double>(middle - start).count();
        workSeconds += std::chrono::duration<double>(end - middle).count();
        st.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    const double runs = static_cast<double>(st.iterations());
    st.counters["bare_ms"] = bareSeconds * 1000 / runs;
    st.counters[name + "_ms"] = workSeconds * 1000 / runs;
    st.counters["ratio"] = workSeconds / bareSeconds;
}

// Keeps the counters of every run by its name.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, benchmark::UserCounters> counters;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) counters[run.run_name.str()] = run.counters;
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace mdr::bench
