#pragma once

#include "platform/base/Clock.h"
#include "platform/base/Logger.h"
#include "platform/base/TimeSpan.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace tavlo::device {

// Settings of one background session. The identifier names the session's folder of task records,
// so a session created again with the same identifier finds the unfinished tasks of the last run.
struct BackgroundSessionConfiguration {
    // Letters, digits, '.', '-' and '_' only.
    std::string Identifier;
    // Where task records and partial files are kept; empty: "<data folder>/transfers/<Identifier>".
    std::filesystem::path Folder;
    // Transfers that run at the same time; more wait for a free slot.
    std::int32_t MaximumConcurrentTransfers = 6;
    base::TimeSpan ConnectTimeout = base::TimeSpan::FromSeconds(30);
    // A transfer below one byte per second for this long fails as timed out.
    base::TimeSpan LowSpeedTime = base::TimeSpan::FromSeconds(60);
    // "Now" for earliest begin dates; the process-wide clock when absent.
    std::shared_ptr<base::IClock> Clock;
    std::shared_ptr<base::ILogger> Logger;

    static BackgroundSessionConfiguration Background(std::string identifier)
    {
        BackgroundSessionConfiguration configuration;
        configuration.Identifier = std::move(identifier);
        return configuration;
    }
};

} // namespace tavlo::device
