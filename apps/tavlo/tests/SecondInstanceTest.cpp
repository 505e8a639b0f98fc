// A second Tavlo started while another one owns the data folder: it hands the address it was
// given to the owner and stops, and without one it says who owns the folder.

#include "TavloRun.h"
#include "app/shell/startup/InstanceChannel.h"
#include "platform/base/DataFolderLock.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace tavlo {
namespace {

namespace fs = std::filesystem;

// Stands in for the running Tavlo: holds the data folder and listens where Tavlo listens.
class RunningOwner {
public:
    explicit RunningOwner(const fs::path& home)
        : lock_(base::DataFolderLock::Acquire(home / "data/tavlo")),
          channel_(home / "data/tavlo" / shell::InstanceChannel::kSocketName,
                   [this](std::string line) {
                       std::lock_guard guard(mutex_);
                       lines_.push_back(std::move(line));
                       arrived_.notify_all();
                   })
    {}
    bool HoldsTheFolder() const
    {
        return std::holds_alternative<std::unique_ptr<base::DataFolderLock>>(lock_);
    }
    // The lines received once `count` arrived (the sender has finished by then).
    std::vector<std::string> Lines(std::size_t count)
    {
        std::unique_lock guard(mutex_);
        arrived_.wait(guard, [&] { return lines_.size() >= count; });
        return lines_;
    }

private:
    std::variant<std::unique_ptr<base::DataFolderLock>, base::DataFolderLock::Owned> lock_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::string> lines_;
    shell::InstanceChannel channel_;
};

TEST(SecondInstanceTest, HandsItsAddressToTheRunningTavloAndStops)
{
    tavlo::testing::TempDir home;
    fs::create_directories(home / "data/tavlo");
    RunningOwner owner(home.Path());
    ASSERT_TRUE(owner.HoldsTheFolder());

    apptest::TavloRun run(home.Path(), {"tavlo:https://example.org/list.m3u"});
    run.Set("DISPLAY", "").Set("WAYLAND_DISPLAY", "");
    run.Run();
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_NE(run.standardOutput.find("handed tavlo:https://example.org/list.m3u"),
              std::string::npos)
        << run.standardOutput;
    EXPECT_EQ(owner.Lines(1), std::vector<std::string>{"tavlo:https://example.org/list.m3u"});
    EXPECT_FALSE(fs::exists(home / "data/tavlo/tavlo.db")) << "the second process wrote";
}

TEST(SecondInstanceTest, WithoutAnAddressItSaysWhoOwnsTheFolder)
{
    tavlo::testing::TempDir home;
    fs::create_directories(home / "data/tavlo");
    RunningOwner owner(home.Path());
    apptest::TavloRun run(home.Path(), {});
    run.Set("DISPLAY", "").Set("WAYLAND_DISPLAY", "");
    run.Run();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.standardError.find("another Tavlo process"), std::string::npos)
        << run.standardError;
}

} // namespace
} // namespace tavlo
