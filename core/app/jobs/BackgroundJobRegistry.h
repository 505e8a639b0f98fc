#pragma once

#include "core/models/BackgroundJob.h"
#include "platform/di/ServiceCollection.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::app {

// The core's background jobs, fixed when the registry is built. Thread-safe (read-only).
class BackgroundJobRegistry : public models::IBackgroundJobSource {
public:
    explicit BackgroundJobRegistry(std::vector<std::shared_ptr<models::IBackgroundJob>> jobs);
    // Resolves every job class of the core, in the order of RegisterJobs.
    explicit BackgroundJobRegistry(di::ServiceProvider& services);

    // Registers every job class of the core as a lazy singleton under its own type.
    static void RegisterJobs(di::ServiceCollection& services);
    static std::vector<std::shared_ptr<models::IBackgroundJob>>
    ResolveJobs(di::ServiceProvider& services);

    // All jobs, or only the enabled ones, in list order.
    std::vector<std::shared_ptr<models::IBackgroundJob>> GetJobs(bool onlyEnabled) const;
    // The jobs of the kind ordered by Order (stable); with `sorted`, jobs of equal Order are
    // ordered by Identifier (none first), otherwise they keep list order.
    std::vector<std::shared_ptr<models::IBackgroundJob>> GetJobs(std::int32_t kind,
                                                                 bool sorted) const override;
    // The first job whose identifier equals `identifier`; none asks for a job without one.
    std::shared_ptr<models::IBackgroundJob>
    FindJob(const std::optional<std::string>& identifier) const;

private:
    std::vector<std::shared_ptr<models::IBackgroundJob>> jobs_;
};

} // namespace tavlo::app
