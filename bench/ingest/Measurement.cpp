/*
 * Runs a function or an external program in a forked process and gathers its wall time, processor
 * time, peak memory and count. A function's child times itself and sends a fixed-size Report
 * through a pipe, while a command is timed by the parent. Both ways end in Collect, which reaps
 * the child and turns its ending into an error text. The clock variables are set after the fork,
 * so each child changes its own copy and no run affects the next.
 */
#include "bench/ingest/Measurement.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavlo::bench {

namespace {

std::chrono::steady_clock::time_point clockStart;
double cpuStart = 0;
// Empty while the clock runs; MeasureInChild looks at this to learn whether `work` has already
// stopped it.
std::optional<double> clockStopped;
double cpuStopped = 0;

double Cpu(const rusage& usage)
{
    // Seconds and microseconds are summed apart, so no carry is needed: 1.7 s user and 0.6 s
    // system give 1 + 1.3 = 2.3.
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double SelfCpu()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return Cpu(usage);
}

// Crosses the pipe as raw bytes, so it must hold no pointers or strings: an address from the child
// means nothing in the parent.
struct Report {
    double seconds;
    double cpuSeconds;
    std::int64_t count;
    char error[200];
};

Measurement Collect(pid_t child, int readEnd, bool fromPipe)
{
    Measurement result;
    Report report{};
    if (fromPipe) {
        // Blocks until the child reports or dies. A child that dies early closes its end, the read
        // returns 0 and the zeroed report stands.
        const auto got = read(readEnd, &report, sizeof report);
        if (got != static_cast<ssize_t>(sizeof report))
            result.Error = "child reported nothing";
        close(readEnd);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    result.PeakMiB = double(usage.ru_maxrss) / 1024.0;
    result.Seconds = report.seconds;
    // The child's own figure leaves out setup and checks, which wait4 would include. Peak memory
    // has no such split and covers the child's whole life.
    result.CpuSeconds = fromPipe ? report.cpuSeconds : Cpu(usage);
    result.Count = report.count;
    if (report.error[0])
        result.Error = report.error;
    // How the child ended, so that a failed run can be told apart: its own exit status, or the
    // signal that ended it.
    if (WIFSIGNALED(status))
        result.Error += " (child failed: signal " + std::to_string(WTERMSIG(status)) + ")";
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        result.Error += " (child failed: exit status " + std::to_string(WEXITSTATUS(status)) + ")";
    return result;
}

} // namespace

void StopClock()
{
    cpuStopped = SelfCpu() - cpuStart;
    clockStopped =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - clockStart).count();
}

void RestartClock()
{
    clockStart = std::chrono::steady_clock::now();
    cpuStart = SelfCpu();
    // Drops an earlier stop, so the end of `work` counts again unless it calls StopClock once
    // more.
    clockStopped.reset();
}

Measurement MeasureInChild(const std::function<std::int64_t()>& work,
                           const std::function<void()>& setup)
{
    int fds[2];
    if (pipe(fds) != 0) {
        Measurement failed;
        failed.Error = "no pipe";
        return failed;
    }
    // Buffered output would otherwise be written twice, once by the child.
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        Report report{};
        if (setup)
            setup();
        clockStart = std::chrono::steady_clock::now();
        cpuStart = SelfCpu();
        try {
            report.count = work();
        } catch (const std::exception& error) {
            // Copies at most 199 characters; the last byte stays zero from the initialisation and
            // ends the text.
            std::strncpy(report.error, error.what(), sizeof report.error - 1);
        }
        if (!clockStopped)
            StopClock();
        report.seconds = *clockStopped;
        report.cpuSeconds = cpuStopped;
        const auto written = write(fds[1], &report, sizeof report);
        // Leaves without running the exit handlers and static destructors inherited from the
        // parent.
        _exit(written == static_cast<ssize_t>(sizeof report) ? 0 : 1);
    }
    // While the parent held this end open, the read in Collect would never see the end of a pipe
    // whose child had died.
    close(fds[1]);
    return Collect(child, fds[0], true);
}

Measurement MeasureCommand(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // Keep the count off the terminal; only the time matters.
        freopen("/dev/null", "w", stdout);
        execvp(args[0], args.data());
        // Reached only if execvp fails; Collect then reports exit status 127.
        _exit(127);
    }
    auto result = Collect(child, -1, false);
    // Collect has no report to take this from; the span includes starting the program.
    result.Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

// `measure` runs at least once, even when `runs` is below 1, and on a tie the earlier run stays.
Measurement Best(int runs, const std::function<Measurement()>& measure)
{
    Measurement best = measure();
    for (int i = 1; i < runs; ++i) {
        auto next = measure();
        if (next.Error.empty() && next.CpuSeconds < best.CpuSeconds)
            best = std::move(next);
    }
    return best;
}

} // namespace tavlo::bench
