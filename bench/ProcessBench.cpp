// mdrE5cli measured as whole processes, as a user runs it: from the start of the process to its
// exit, start-up and the opening of the unit included, with the peak resident set the system
// accounts for the finished process (measured_run, built beside, starts each command and reports
// both). The yardstick is bare_calc (built beside this benchmark):
// one pass over the journal with the SQLite C API into an array, the sums written back.
//
// The program folders are made here: a realistic journal of 10,000 and 1,000,000 lines (about
// 2,400 different descriptions, sub-accounts on seven accounts, a tax category on a third of
// the debit sides, an adjustment voucher in every hundred), and the 1,000,000 lines again with
// no two descriptions alike. Every benchmark runs its two commands in turn (A B A B ...), so
// both see the same state of a shared machine, and reports the medians: "<name>_ms",
// "<name>_MiB" and their "ratio".
//
// After the runs the program prints every figure with its ratio.

#include "LargeJournal.h"

#include "store/AppState.h"
#include "store/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

using namespace mdr;
using Clock = std::chrono::steady_clock;

struct ProcessRun {
    double milliseconds = 0;
    double peakMiB = 0;
    int exitCode = -1;
};

// Starts the command with empty input and its output thrown away, through measured_run (which
// see), and waits for it.
ProcessRun runProcess(const std::vector<std::string>& command) {
    ProcessRun run;
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return run;
    std::vector<std::string> words{MDR_MEASURED_RUN_PATH, "3"};
    words.insert(words.end(), command.begin(), command.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, report[1], 3);
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(report[1]);
    if (started) {
        char line[96] = {};
        size_t length = 0;
        ssize_t got;
        while (length + 1 < sizeof line && (got = read(report[0], line + length, sizeof line - 1 - length)) > 0)
            length += static_cast<size_t>(got);
        int status = 0;
        waitpid(pid, &status, 0);
        long peakKiB = 0;
        if (std::sscanf(line, "%lf %ld %d", &run.milliseconds, &peakKiB, &run.exitCode) == 3)
            run.peakMiB = static_cast<double>(peakKiB) / 1024.0;
        else
            run.exitCode = -1;
    }
    close(report[0]);
    return run;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The tool built beside this benchmark; MDR_BENCH_CLI names another build of it (an earlier one,
// to compare).
const std::string kCli =
    qEnvironmentVariableIsSet("MDR_BENCH_CLI") ? qgetenv("MDR_BENCH_CLI").toStdString() : std::string(MDR_CLI_PATH);
const std::string kBareCalc = MDR_BARE_CALC_PATH;

// A program folder with a realistic journal, made once per size and variety.
// MDR_BENCH_KEEP names a folder under which the program folders are made and kept (to look at
// them, or to time a command by hand).
struct ProgramFolder {
    QTemporaryDir dir = qEnvironmentVariableIsSet("MDR_BENCH_KEEP")
                            ? QTemporaryDir(QDir(qEnvironmentVariable("MDR_BENCH_KEEP")).filePath("bench-XXXXXX"))
                            : QTemporaryDir();
    std::string path;
    std::string unitDatabase;
    ProgramFolder(int lines, bench::DescriptionVariety variety) {
        dir.setAutoRemove(!qEnvironmentVariableIsSet("MDR_BENCH_KEEP"));
        const auto started = Clock::now();
        const int vouchers = bench::createRealisticJournal(dir.path(), lines, variety);
        path = dir.path().toStdString();
        unitDatabase =
            (bench::largeJournalUnitFolder(dir.path()) + QString::fromLatin1(kUnitDatabaseFile)).toStdString();
        std::fprintf(stderr, "journal of %d lines in %d vouchers%s made in %.1f s\n", lines, vouchers,
                     variety == bench::DescriptionVariety::Usual ? "" : " (every description different)",
                     std::chrono::duration<double>(Clock::now() - started).count());
    }
};

ProgramFolder& folder(int lines, bench::DescriptionVariety variety = bench::DescriptionVariety::Usual) {
    static std::map<std::pair<int, int>, std::unique_ptr<ProgramFolder>> folders;
    auto& slot = folders[{lines, static_cast<int>(variety)}];
    if (!slot) slot = std::make_unique<ProgramFolder>(lines, variety);
    return *slot;
}

std::vector<std::string> cli(const ProgramFolder& f, std::vector<std::string> words) {
    std::vector<std::string> command{kCli, "--program-dir", f.path};
    command.insert(command.end(), words.begin(), words.end());
    return command;
}

std::vector<std::string> calc(const ProgramFolder& f) {
    return cli(f, {"calc", "0", "--from", "2025-04-01", "--to", "2025-12-31"});
}

// Runs A and B in turn on every iteration (B may be empty: A alone) and sets the medians;
// `prepare`, when given, runs before every A and is not timed.
void alternate(benchmark::State& st, const std::string& a, const std::vector<std::string>& commandA,
               const std::string& b, const std::vector<std::string>& commandB,
               const std::function<void()>& prepare = {}) {
    std::vector<double> msA, mibA, msB, mibB, ratios;
    bool failed = false;
    for (auto _ : st) {
        if (prepare) prepare();
        const ProcessRun runA = runProcess(commandA);
        failed |= runA.exitCode != 0;
        msA.push_back(runA.milliseconds);
        mibA.push_back(runA.peakMiB);
        double seconds = runA.milliseconds / 1000;
        if (!commandB.empty()) {
            const ProcessRun runB = runProcess(commandB);
            failed |= runB.exitCode != 0;
            msB.push_back(runB.milliseconds);
            mibB.push_back(runB.peakMiB);
            ratios.push_back(runA.milliseconds / runB.milliseconds);
            seconds += runB.milliseconds / 1000;
        }
        st.SetIterationTime(seconds);
    }
    if (failed) st.SkipWithError("a command exited with a failure");
    st.counters[a + "_ms"] = median(msA);
    st.counters[a + "_MiB"] = median(mibA);
    if (!commandB.empty()) {
        st.counters[b + "_ms"] = median(msB);
        st.counters[b + "_MiB"] = median(mibB);
        st.counters["ratio"] = median(ratios);
    }
}

void BM_Calc(benchmark::State& st) {
    ProgramFolder& f = folder(static_cast<int>(st.range(0)));
    alternate(st, "calc", calc(f), "bare", {kBareCalc, f.unitDatabase});
}

// Every description different against the usual variety, at the same size.
void BM_CalcEveryDescriptionDifferent(benchmark::State& st) {
    const int lines = static_cast<int>(st.range(0));
    ProgramFolder& usual = folder(lines);
    ProgramFolder& different = folder(lines, bench::DescriptionVariety::EveryLineDiffers);
    alternate(st, "different", calc(different), "usual", calc(usual));
}

// Opening the unit and printing its settings: the same at every size of the journal.
void BM_OpenUnit(benchmark::State& st) {
    ProgramFolder& f = folder(static_cast<int>(st.range(0)));
    alternate(st, "unit_show", cli(f, {"unit", "show", "0"}), "bare", {kBareCalc, f.unitDatabase});
}

// Start-up of a command that opens only the master database and prints a line per unit.
void BM_StartUp(benchmark::State& st) {
    ProgramFolder& f = folder(10000);
    alternate(st, "unit_list", cli(f, {"unit", "list"}), "", {});
}

std::string csvOf(const ProgramFolder& f) { return f.path + "/journal.csv"; }

void BM_Export(benchmark::State& st) {
    ProgramFolder& f = folder(static_cast<int>(st.range(0)));
    alternate(st, "export", cli(f, {"journal", "export", "0", csvOf(f), "--yes"}), "bare", {kBareCalc, f.unitDatabase});
}

void BM_ImportReplace(benchmark::State& st) {
    ProgramFolder& f = folder(static_cast<int>(st.range(0)));
    if (!QFile::exists(QString::fromStdString(csvOf(f))))
        runProcess(cli(f, {"journal", "export", "0", csvOf(f), "--yes"}));
    alternate(st, "import", cli(f, {"journal", "import", "0", csvOf(f), "--mode", "replace", "--yes"}), "bare",
              {kBareCalc, f.unitDatabase});
}

// Every run renumbers a journal out of order as the generated one is: one voucher in fifty
// entered ten days late, so most vouchers get another number.
void BM_Renumber(benchmark::State& st) {
    ProgramFolder& f = folder(static_cast<int>(st.range(0)));
    auto disorder = [&] {
        Database unit;
        unit.open(QString::fromStdString(f.unitDatabase));
        unit.exec(
            QStringLiteral("UPDATE denpyou1 SET hizuke = max('2025-01-01', date(hizuke, '-10 days')) "
                           "WHERE SNo % 50 = 0"));
    };
    alternate(st, "renumber", cli(f, {"journal", "renumber", "0", "--yes"}), "bare", {kBareCalc, f.unitDatabase},
              disorder);
}

void registerBenchmarks() {
    auto add = [](const char* name, void (*function)(benchmark::State&), int lines, int runs) {
        benchmark::RegisterBenchmark(name, function)
            ->Arg(lines)
            ->Iterations(runs)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    add("BM_Calc", BM_Calc, 10000, 21);
    add("BM_Calc", BM_Calc, 1000000, 7);
    add("BM_CalcEveryDescriptionDifferent", BM_CalcEveryDescriptionDifferent, 1000000, 5);
    add("BM_OpenUnit", BM_OpenUnit, 10000, 11);
    add("BM_OpenUnit", BM_OpenUnit, 1000000, 7);
    add("BM_StartUp", BM_StartUp, 10000, 21);
    add("BM_Export", BM_Export, 1000000, 5);
    add("BM_ImportReplace", BM_ImportReplace, 1000000, 3);
    add("BM_Renumber", BM_Renumber, 1000000, 3);
}

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    std::vector<std::pair<std::string, benchmark::UserCounters>> runs;
    void ReportRuns(const std::vector<Run>& reported) override {
        for (const Run& run : reported) runs.emplace_back(run.run_name.str(), run.counters);
        ConsoleReporter::ReportRuns(reported);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerBenchmarks();
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nWhole processes, medians (A / B pair by pair)\n");
    for (const auto& [name, counters] : reporter.runs) {
        std::printf("  %-44s", name.c_str());
        for (const auto& [counter, value] : counters)
            std::printf(" %s %.*f", counter.c_str(), counter == "ratio" ? 2 : 1, static_cast<double>(value));
        std::printf("\n");
    }
    benchmark::Shutdown();
    return 0;
}
