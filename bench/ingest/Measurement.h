#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tavlo::bench {

struct Measurement {
    double Seconds = 0;
    // Processor time (user and system, all threads) of the same span: steadier than the wall
    // clock on a machine that others share.
    double CpuSeconds = 0;
    // Peak resident memory of the process that did the work, in MiB.
    double PeakMiB = 0;
    std::int64_t Count = 0;
    std::string Error;
};

// Runs `work` in a forked child so that each measurement has its own peak memory; the child
// reports its elapsed time and the count `work` answers.
// `setup` runs in the child before the clock starts.
Measurement MeasureInChild(const std::function<std::int64_t()>& work,
                           const std::function<void()>& setup = {});
// Called by `work` in the child: the measured time ends here, and what follows (checking the
// result) is not timed.
void StopClock();
// Called by `work` in the child: the measured time starts again here (what came before was
// preparation).
void RestartClock();

// The best of `runs` measurements (least processor time; the peak memory of that run): on a shared
// machine the least disturbed run is the closest to the code's own cost.
Measurement Best(int runs, const std::function<Measurement()>& measure);

// Runs a program (argv[0] looked up in PATH) and measures it the same way; Count is 0.
Measurement MeasureCommand(const std::vector<std::string>& argv);

} // namespace tavlo::bench
