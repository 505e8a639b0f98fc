/*
 * Adds this run to the stored count at the first request and answers later ones from memory.
 */
#include "core/app/services/LaunchCounter.h"

#include "platform/base/Preferences.h"

#include <algorithm>

namespace tavlo::app {

LaunchCounter::LaunchCounter(std::shared_ptr<base::Preferences> preferences)
    : preferences_(std::move(preferences))
{}

async::Task<std::int32_t> LaunchCounter::GetCountAsync(async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    // Held over the check and the store, so two first requests at once count the run only once.
    std::lock_guard lock(mutex_);
    if (!count_) {
        // A damaged or negative stored count starts again from this run.
        const auto stored = std::max<long long>(0, preferences_->GetInt(kCountKey).value_or(0));
        // Added in the wider type and then capped: 4 becomes 5, while 2147483647 stays as it is.
        count_ = static_cast<std::int32_t>(std::min<long long>(stored + 1, INT32_MAX));
        preferences_->SetInt(kCountKey, *count_);
    }
    co_return *count_;
}

} // namespace tavlo::app
