/*
 * Keeps one fixed list of jobs and answers filtered or sorted copies of it. CoreJobs drives both
 * registration and resolving, so a job class added there takes part in both; RegisterJobs has to
 * run on the container before the provider constructor resolves from it.
 */
#include "core/app/jobs/BackgroundJobRegistry.h"

#include "core/app/jobs/BackgroundJobs.h"

#include <algorithm>

namespace tavlo::app {

namespace {

// The job classes of the core; C++ has no reflection, so this list is the one place they are
// named.
template <typename... Jobs> struct JobList {
    static void Register(di::ServiceCollection& services)
    {
        (services.AddLazySingleton<Jobs>(), ...);
    }
    static std::vector<std::shared_ptr<models::IBackgroundJob>> Resolve(di::ServiceProvider& p)
    {
        // A braced list is evaluated from left to right, so the jobs are resolved and kept in the
        // order of the type list.
        return {std::static_pointer_cast<models::IBackgroundJob>(p.Resolve<Jobs>())...};
    }
};

using CoreJobs =
    JobList<FanOutRefreshJob, DefaultRecordsJob, PlaylistAutoReloadJob, QueuedServiceJobA,
            QueuedServiceJobB, SplitKeyHandOffJob, CutoffJob, ScheduledServiceJob>;

} // namespace

BackgroundJobRegistry::BackgroundJobRegistry(
    std::vector<std::shared_ptr<models::IBackgroundJob>> jobs)
    : jobs_(std::move(jobs))
{}

BackgroundJobRegistry::BackgroundJobRegistry(di::ServiceProvider& services)
    : jobs_(ResolveJobs(services))
{}

void BackgroundJobRegistry::RegisterJobs(di::ServiceCollection& services)
{
    CoreJobs::Register(services);
}

std::vector<std::shared_ptr<models::IBackgroundJob>>
BackgroundJobRegistry::ResolveJobs(di::ServiceProvider& services)
{
    return CoreJobs::Resolve(services);
}

std::vector<std::shared_ptr<models::IBackgroundJob>>
BackgroundJobRegistry::GetJobs(bool onlyEnabled) const
{
    std::vector<std::shared_ptr<models::IBackgroundJob>> result;
    for (const auto& job : jobs_)
        if (!onlyEnabled || job->IsEnabled())
            result.push_back(job);
    return result;
}

// Disabled jobs are included here; a caller that wants only enabled ones has to ask IsEnabled
// itself.
std::vector<std::shared_ptr<models::IBackgroundJob>>
BackgroundJobRegistry::GetJobs(std::int32_t kind, bool sorted) const
{
    std::vector<std::shared_ptr<models::IBackgroundJob>> result;
    for (const auto& job : jobs_)
        if (job->Kind() == kind)
            result.push_back(job);
    if (sorted)
        std::stable_sort(result.begin(), result.end(), [](const auto& a, const auto& b) {
            return a->Identifier() < b->Identifier();
        });
    // Order is sorted last and stably, so it outranks Identifier while ties keep the sequence of
    // the first sort: (99, b), (-1, z), (99, a) becomes z, a, b.
    std::stable_sort(result.begin(), result.end(),
                     [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
    return result;
}

std::shared_ptr<models::IBackgroundJob>
BackgroundJobRegistry::FindJob(const std::optional<std::string>& identifier) const
{
    // Two absent identifiers compare equal, so asking for none finds the first job in list order
    // that has none.
    for (const auto& job : jobs_)
        if (job->Identifier() == identifier)
            return job;
    return nullptr;
}

} // namespace tavlo::app
