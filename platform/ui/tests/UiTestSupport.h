#pragma once

#include "platform/base/Clock.h"
#include "platform/ui/Animator.h"
#include "platform/ui/LayoutEngine.h"
#include "platform/ui/RunLoop.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavlo::ui::testing {

// Each test starts with an empty layout engine, no animations and a clock that only moves
// when told.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LayoutEngine::shared().resetForTesting();
        Animator::shared().resetForTesting();
        clock_ = std::make_shared<base::ManualClock>();
        RunLoop::main().setClock(clock_);
    }
    void TearDown() override
    {
        Animator::shared().resetForTesting();
        RunLoop::main().setClock(nullptr);
    }
    // Moves the clock and runs what fell due.
    void advance(double seconds)
    {
        clock_->Advance(base::TimeSpan::FromSeconds(seconds));
        RunLoop::main().runDueWork();
    }
    std::shared_ptr<base::ManualClock> clock_;
};

inline void ExpectRectNear(const Rect& actual, const Rect& expected, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, tolerance);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, tolerance);
    EXPECT_NEAR(actual.size.width, expected.size.width, tolerance);
    EXPECT_NEAR(actual.size.height, expected.size.height, tolerance);
}

} // namespace tavlo::ui::testing
