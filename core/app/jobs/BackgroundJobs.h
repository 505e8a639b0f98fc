#pragma once

#include "core/models/BackgroundJob.h"
#include "core/models/ServiceRecords.h"
#include "platform/base/Clock.h"
#include "platform/di/ServiceProvider.h"

#include <memory>
#include <optional>
#include <string>

namespace tavlo::app {

// The core's background jobs. Each looks its collaborators up in the container when it runs
// (they belong to other layers and may be registered after the jobs). Jobs of kind 0 hand their
// work to the task queue and answer true at once; jobs of kind 1 do their work and answer true.

// Base of the jobs: holds the container and the clock, and answers the constant properties.
class BackgroundJobBase : public models::IBackgroundJob {
public:
    explicit BackgroundJobBase(di::ServiceProvider& services) : services_(services) {}
    std::optional<std::string> Identifier() const override { return std::nullopt; }
    std::int32_t Kind() const override { return 0; }
    std::int32_t Order() const override { return 0; }
    std::optional<base::DateTime> EarliestStart() const override { return std::nullopt; }
    bool IsEnabled() const override { return true; }

protected:
    // Enqueues `work` on the task queue under `name` and answers true.
    async::Task<bool> EnqueueAsync(async::Task<void> work, std::string name,
                                   async::CancellationToken token);
    std::shared_ptr<base::IClock> Clock() const;

    di::ServiceProvider& services_;
};

// Refreshes the content of every stored playlist.
class FanOutRefreshJob : public BackgroundJobBase {
public:
    using BackgroundJobBase::BackgroundJobBase;
    std::int32_t Order() const override { return 99; }
    async::Task<bool> ExecuteAsync(async::CancellationToken token) override;
};

// Writes the settings records that are missing (disabled).
class DefaultRecordsJob : public BackgroundJobBase {
public:
    using BackgroundJobBase::BackgroundJobBase;
    std::int32_t Order() const override { return 88; }
    bool IsEnabled() const override { return false; }
    async::Task<bool> ExecuteAsync(async::CancellationToken token) override;
};

// Reloads every playlist whose reload interval has passed.
class PlaylistAutoReloadJob : public BackgroundJobBase {
public:
    using BackgroundJobBase::BackgroundJobBase;
    async::Task<bool> ExecuteAsync(async::CancellationToken token) override;
    // Due when an interval (0 to 4) is chosen and it has passed since the last load; a
    // playlist never loaded is due.
    static bool IsPeriodElapsed(const models::ServiceRecordK& playlist, const base::IClock& clock);
};

// Raises the waiting playlist texts of the text trigger.
class QueuedServiceJobA : public BackgroundJobBase {
public:
    using BackgroundJobBase::BackgroundJobBase;
    async::Task<bool> ExecuteAsync(async::CancellationToken token) override;
};

// Raises the waiting payloads of the payload trigger.
class QueuedServiceJobB : public BackgroundJobBase {
public:
    using BackgroundJobBase::BackgroundJobBase;
    async::Task<bool> ExecuteAsync(async::CancellationToken token) override;
};

// Tells the transfer registries which downloads are stored, split by whether they have a
// schedule.
class SplitKeyHandOffJob : public BackgroundJobBase {
public:
    using BackgroundJobBase::BackgroundJobBase;
    std::int32_t Order() const override { return 99; }
    async::Task<bool> ExecuteAsync(async::CancellationToken token) override;
};

// Removes programme-guide entries that ended more than two days ago.
class CutoffJob : public BackgroundJobBase {
public:
    static constexpr const char* kIdentifier = "tavlo.job.cutoff";
    using BackgroundJobBase::BackgroundJobBase;
    std::optional<std::string> Identifier() const override { return kIdentifier; }
    std::int32_t Kind() const override { return 1; }
    std::int32_t Order() const override { return -1; }
    // One day from now.
    std::optional<base::DateTime> EarliestStart() const override;
    async::Task<bool> ExecuteAsync(async::CancellationToken token) override;
};

// Refreshes the content of all playlists in the background.
class ScheduledServiceJob : public BackgroundJobBase {
public:
    static constexpr const char* kIdentifier = "tavlo.job.refresh";
    using BackgroundJobBase::BackgroundJobBase;
    std::optional<std::string> Identifier() const override { return kIdentifier; }
    std::int32_t Kind() const override { return 1; }
    std::int32_t Order() const override { return -1; }
    // Two hours from now.
    std::optional<base::DateTime> EarliestStart() const override;
    async::Task<bool> ExecuteAsync(async::CancellationToken token) override;
};

} // namespace tavlo::app
