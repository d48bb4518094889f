// Runs one command and reports its wall time and peak resident set, for the whole-process
// benchmarks. The benchmark starts this small program rather than the command itself: a process
// started by a large one carries that one's peak into its own count (the system keeps the
// highest figure a process reached, from before its exec too), so the figure of a small command
// would be the benchmark's. Started here, by fork from a program of a few hundred kilobytes, the
// command's own peak is what wait4 reports.
//
//   measured_run FD COMMAND [ARGUMENT...]
//
// Writes "MILLISECONDS PEAK_KIB EXIT_CODE\n" to the descriptor FD; the command gets this
// program's standard streams and not FD.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: measured_run FD COMMAND [ARGUMENT...]\n", stderr);
        return 2;
    }
    const int report = std::atoi(argv[1]);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return 1;
    if (pid == 0) {
        close(report);
        execv(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return 1;
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    char line[96];
    const int length = std::snprintf(line, sizeof line, "%.3f %ld %d\n", milliseconds, usage.ru_maxrss, code);
    return write(report, line, static_cast<size_t>(length)) == length ? 0 : 1;
}
