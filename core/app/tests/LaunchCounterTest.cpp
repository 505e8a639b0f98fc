#include "core/app/services/LaunchCounter.h"

#include "platform/async/SyncWait.h"
#include "platform/base/Preferences.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

namespace tavlo::app {
namespace {

TEST(LaunchCounterTest, EachRunCountsOnceAndTheCountSurvivesARestart)
{
    tavlo::testing::TempDir dir;
    const auto file = dir.Path() / "preferences";
    auto run = [&] { return LaunchCounter(std::make_shared<base::Preferences>(file)); };

    auto first = run();
    EXPECT_EQ(async::SyncWait(first.GetCountAsync({})), 1);
    EXPECT_EQ(async::SyncWait(first.GetCountAsync({})), 1);
    auto second = run();
    EXPECT_EQ(async::SyncWait(second.GetCountAsync({})), 2);

    // A damaged stored count starts again from this run.
    base::Preferences(file).Set(LaunchCounter::kCountKey, "-40");
    auto third = run();
    EXPECT_EQ(async::SyncWait(third.GetCountAsync({})), 1);
}

} // namespace
} // namespace tavlo::app
