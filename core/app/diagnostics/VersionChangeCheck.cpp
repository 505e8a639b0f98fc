/*
 * Compares the key text of the running version with the one kept in the preferences, once at least
 * one start has been counted. Nothing here stores the key text, so a reported change keeps being
 * reported until the stored text is replaced elsewhere.
 */
#include "core/app/diagnostics/VersionChangeCheck.h"

#include <stdexcept>

namespace tavlo::app {

namespace {

// Takes its arguments by value, so the coroutine's frame owns them and the task may outlive the
// VersionChangeCheck that made it.
async::Task<bool> HasChanged(std::shared_ptr<ILaunchCounter> launches,
                             std::shared_ptr<base::Preferences> preferences, std::string current,
                             async::CancellationToken token)
{
    const std::int32_t count = co_await launches->GetCountAsync(token);
    if (count < 1)
        co_return false;
    const auto stored = preferences->Get(VersionChangeCheck::kStoredVersionKey);
    co_return !stored || *stored != current;
}

} // namespace

VersionChangeCheck::VersionChangeCheck(std::shared_ptr<IAppInfoService> appInfo,
                                       std::shared_ptr<ILaunchCounter> launches,
                                       std::shared_ptr<base::Preferences> preferences)
    : appInfo_(std::move(appInfo)), launches_(std::move(launches)),
      preferences_(std::move(preferences))
{
    if (!appInfo_ || !launches_ || !preferences_)
        throw std::invalid_argument(
            "VersionChangeCheck needs the application's information, a launch counter and "
            "the preferences");
}

std::string VersionChangeCheck::VersionKeyText() const
{
    // The separator stays even when a part is absent: version 2.4.0 without a build gives
    // "2.4.0-".
    std::string text = appInfo_->VersionText().value_or(std::string());
    text += kVersionSeparator;
    text += appInfo_->BuildText().value_or(std::string());
    return text;
}

async::Task<bool> VersionChangeCheck::HasVersionChangedAsync(async::CancellationToken token)
{
    return HasChanged(launches_, preferences_, VersionKeyText(), std::move(token));
}

} // namespace tavlo::app
