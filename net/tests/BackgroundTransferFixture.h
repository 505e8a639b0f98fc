#pragma once

#include "BackgroundTransferFakes.h"
#include "platform/base/Clock.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "testing/FileText.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace tavlo::net::testing {

using tavlo::testing::ReadFile;

// A background session in a temp folder on a manual clock, with the sink, lookup and logs that
// the transfer managers report to.
class BackgroundTransferFixture : public ::testing::Test {
protected:
    tavlo::testing::TempDir folder;
    std::shared_ptr<base::ManualClock> clock = std::make_shared<base::ManualClock>();
    std::shared_ptr<TestSessionSettings> settings =
        std::make_shared<TestSessionSettings>(folder.Path() / "session", clock);
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    std::shared_ptr<TestLookup> lookup = std::make_shared<TestLookup>();
    base::RecordingLoggerFactory logs;
};

} // namespace tavlo::net::testing
