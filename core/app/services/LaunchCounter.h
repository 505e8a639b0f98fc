#pragma once

#include "core/app/CoreServices.h"

#include <memory>
#include <mutex>
#include <optional>

namespace tavlo::base {
class Preferences;
} // namespace tavlo::base

namespace tavlo::app {

// Counts the starts of the application in the preferences: the first question of a run counts
// this run (once), every later one answers the same number.
class LaunchCounter : public ILaunchCounter {
public:
    static constexpr const char* kCountKey = "app.launch_count";

    explicit LaunchCounter(std::shared_ptr<base::Preferences> preferences);

    async::Task<std::int32_t> GetCountAsync(async::CancellationToken token) override;

private:
    std::shared_ptr<base::Preferences> preferences_;
    std::mutex mutex_;
    std::optional<std::int32_t> count_;
};

} // namespace tavlo::app
