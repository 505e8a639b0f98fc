#include "platform/base/RollingLogFile.h"

#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace tavlo::base {
namespace {

using tavlo::testing::TempDir;
namespace fs = std::filesystem;

std::set<std::string> LogNames(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::chrono::system_clock::time_point Noon(int day)
{
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 0;
    local.tm_mday = day;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

TEST(RollingLogFileTest, RollsBySizeWithinADayAndByDay)
{
    TempDir dir;
    auto now = Noon(5);
    RollingLogFile::Options options;
    options.folder = dir.Path();
    options.maxFileBytes = 100;
    options.now = [&] { return now; };
    RollingLogFile log(options);
    const std::string line(40, 'x'); // 41 bytes with the newline: two lines per file
    for (int i = 0; i < 5; ++i)
        log.Append(line);
    now = Noon(6);
    log.Append(line);
    log.Flush();
    EXPECT_EQ(LogNames(dir.Path()),
              (std::set<std::string>{"tavlo-2026-01-05.log", "tavlo-2026-01-05.1.log",
                                     "tavlo-2026-01-05.2.log", "tavlo-2026-01-06.log"}));
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        EXPECT_LE(fs::file_size(entry.path()), 100u) << entry.path();
}

TEST(RollingLogFileTest, KeepsOnlyTheNewestFiles)
{
    TempDir dir;
    int day = 1;
    RollingLogFile::Options options;
    options.folder = dir.Path();
    options.maxFiles = 3;
    options.now = [&] { return Noon(day); };
    RollingLogFile log(options);
    for (day = 1; day <= 6; ++day) {
        log.Append("line");
        log.Flush();
        // Ages the file so that the order by time is the order by day.
        fs::last_write_time(log.CurrentPath(),
                            fs::file_time_type::clock::now() - std::chrono::hours(24 * (10 - day)));
    }
    EXPECT_EQ(LogNames(dir.Path()),
              (std::set<std::string>{"tavlo-2026-01-04.log", "tavlo-2026-01-05.log",
                                     "tavlo-2026-01-06.log"}));
}

TEST(RollingLogFileTest, ContinuesTheDaysFileAfterARestart)
{
    TempDir dir;
    RollingLogFile::Options options;
    options.folder = dir.Path();
    options.now = [] { return Noon(9); };
    {
        RollingLogFile first(options);
        first.Append("one");
    }
    {
        RollingLogFile second(options);
        second.Append("two");
    }
    std::ifstream in(dir / "tavlo-2026-01-09.log");
    std::string a, b;
    std::getline(in, a);
    std::getline(in, b);
    EXPECT_EQ(a, "one");
    EXPECT_EQ(b, "two");
}

} // namespace
} // namespace tavlo::base
