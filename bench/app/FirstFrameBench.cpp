// Time from process start to Tavlo's first drawn frame (the landing screen) and to the first
// frame of its root screen, on the bundled demo, off screen. Each figure is the median of the
// runs; the floor is the same executable answering --help (process start, loading, exit).
// Usage: tavlo_bench_first_frame [--runs N] [--entries N]

#include "bench/ingest/InputGenerator.h"
#include "bench/ingest/Measurement.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace tavlo;

// A milestone stays empty when the log has no line for it, so a run that never drew the frame is
// left out of the median instead of counting as 0 ms.
struct Milestones {
    std::optional<double> firstFrame;
    std::optional<double> rootFrame;
};

// Points this process at a home of its own, which the programs it starts inherit, so it has to be
// called before each MeasureCommand that needs that home. With both display variables removed and
// SDL set to offscreen, no window opens on the desktop.
void UseHome(const fs::path& home)
{
    for (const auto& [variable, folder] :
         {std::pair{"XDG_DATA_HOME", "data"}, std::pair{"XDG_CACHE_HOME", "cache"},
          std::pair{"XDG_STATE_HOME", "state"}, std::pair{"XDG_CONFIG_HOME", "config"}})
        ::setenv(variable, (home / folder).c_str(), 1);
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

// The newest run's milestones, from the log lines the application writes.
Milestones ReadMilestones(const fs::path& home)
{
    std::string logs;
    std::error_code error;
    // The path follows from the state folder set in UseHome, so the two change together. With the
    // error code, a missing folder gives no entries instead of an exception, and both milestones
    // stay empty.
    for (const auto& entry : fs::directory_iterator(home / "state/tavlo/logs", error)) {
        std::ifstream in(entry.path());
        logs.append(std::istreambuf_iterator<char>(in), {});
    }
    Milestones milestones;
    static const std::regex first("first frame drawn ([0-9]+) ms");
    static const std::regex root("root screen drawn ([0-9]+) ms");
    // A home that was started several times has several such lines, and each match overwrites the
    // one before, so the last in the text stays.
    for (auto it = std::sregex_iterator(logs.begin(), logs.end(), first);
         it != std::sregex_iterator(); ++it)
        milestones.firstFrame = std::stod((*it)[1]);
    for (auto it = std::sregex_iterator(logs.begin(), logs.end(), root);
         it != std::sregex_iterator(); ++it)
        milestones.rootFrame = std::stod((*it)[1]);
    return milestones;
}

// Takes a copy, as it has to sort. For an even number of values it gives the upper of the middle
// two: 10, 20, 30 and 40 give 30. No values give -1, which the report prints as it is.
double Median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Series {
    std::vector<double> firstFrames;
    std::vector<double> rootFrames;
};

// One run on `home`, measured from the log.
void RunOnce(const fs::path& home, Series& series)
{
    UseHome(home);
    const auto screenshot = (home / "screen.png").string();
    const auto run = bench::MeasureCommand({TAVLO_EXECUTABLE, "--screenshot", screenshot});
    if (!run.Error.empty())
        std::fprintf(stderr, "run failed: %s\n", run.Error.c_str());
    const auto milestones = ReadMilestones(home);
    // The two lists are filled independently, so they can differ in length.
    if (milestones.firstFrame)
        series.firstFrames.push_back(*milestones.firstFrame);
    if (milestones.rootFrame)
        series.rootFrames.push_back(*milestones.rootFrame);
}

// The ratios divide milliseconds by milliseconds: a first frame at 120 ms over a floor of 40 ms
// prints as 3.0x.
void Report(const char* name, const Series& series, double floorMs)
{
    const double first = Median(series.firstFrames);
    const double root = Median(series.rootFrames);
    std::printf("%-44s first frame %6.0f ms (%.1fx the floor), root screen %6.0f ms (%.1fx)\n",
                name, first, first / floorMs, root, root / floorMs);
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 5;
    std::int64_t entries = 200'000;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--runs")
            runs = std::atoi(argv[i + 1]);
        else if (option == "--entries")
            entries = std::atoll(argv[i + 1]);
    }
    // The process number keeps two benchmarks running at once out of each other's folders.
    const auto work =
        fs::temp_directory_path() / ("tavlo-first-frame-" + std::to_string(::getpid()));
    fs::create_directories(work);

    std::vector<double> floors;
    for (int i = 0; i < runs; ++i) {
        UseHome(work / "floor");
        // Converted to milliseconds, the unit of the milestones in the log.
        floors.push_back(bench::MeasureCommand({TAVLO_EXECUTABLE, "--help"}).Seconds * 1000);
    }
    const double floorMs = Median(floors);
    std::printf("floor: tavlo --help %.0f ms\n", floorMs);

    // The fresh runs get a new home each time. The warm ones then all use fresh-0, which has been
    // started before, so the order of these two loops matters.
    Series fresh, warm, large;
    for (int i = 0; i < runs; ++i)
        RunOnce(work / ("fresh-" + std::to_string(i)), fresh);
    for (int i = 0; i < runs; ++i)
        RunOnce(work / "fresh-0", warm);
    Report("demo, first start (demo installed)", fresh, floorMs);
    Report("demo, later start (demo reloaded)", warm, floorMs);

    // A large playlist already stored: nothing may read it whole before the first frame.
    const auto playlist = work / "large.m3u";
    bench::WritePlaylist(playlist, bench::PlaylistKind::Attribute, entries);
    UseHome(work / "large");
    // Fills the home in a separate headless run, so that the runs below find the playlist already
    // stored there.
    const auto stored =
        bench::MeasureCommand({TAVLO_EXECUTABLE, "--headless", "--playlist", playlist.string()});
    std::printf("stored %lld entries in %.1f s\n", static_cast<long long>(entries), stored.Seconds);
    for (int i = 0; i < runs; ++i)
        RunOnce(work / "large", large);
    Report("demo beside a large stored playlist", large, floorMs);

    std::error_code ignored;
    // With the error code, a folder that cannot be removed does not turn a finished benchmark into
    // a failure.
    fs::remove_all(work, ignored);
    return 0;
}
