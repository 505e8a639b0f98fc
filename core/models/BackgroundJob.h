#pragma once

#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/base/DateTime.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::models {

// One unit of periodic or start-up work. Jobs of kind 0 run in-process at start-up; jobs of
// kind 1 are handed to the background task scheduler under their identifier.
class IBackgroundJob {
public:
    virtual ~IBackgroundJob() = default;

    // The scheduler's task identifier; none for jobs that are never scheduled.
    virtual std::optional<std::string> Identifier() const = 0;
    virtual std::int32_t Kind() const = 0;
    virtual std::int32_t Order() const = 0;
    // No scheduled run begins before this time; none means no constraint.
    virtual std::optional<base::DateTime> EarliestStart() const = 0;
    virtual bool IsEnabled() const = 0;
    virtual async::Task<bool> ExecuteAsync(async::CancellationToken token) = 0;
};

// Where the background job manager finds the jobs (the application core's job registry).
class IBackgroundJobSource {
public:
    virtual ~IBackgroundJobSource() = default;
    virtual std::vector<std::shared_ptr<IBackgroundJob>> GetJobs(std::int32_t kind,
                                                                 bool sorted) const = 0;
};

} // namespace tavlo::models
