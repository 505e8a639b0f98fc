#pragma once

#include "core/app/CoreServices.h"
#include "platform/base/Preferences.h"

#include <memory>
#include <string>
#include <string_view>

namespace tavlo::app {

// Tells whether this start runs another version than the one whose key text is stored (the
// what's-new screen follows such a change). A first start never counts as a change.
class VersionChangeCheck {
public:
    // Preferences key of the stored version key text.
    static constexpr const char* kStoredVersionKey = "app.version_key";
    // Joins version and build: "2.4.0-318".
    static constexpr std::string_view kVersionSeparator = "-";

    VersionChangeCheck(std::shared_ptr<IAppInfoService> appInfo,
                       std::shared_ptr<ILaunchCounter> launches,
                       std::shared_ptr<base::Preferences> preferences);

    // Version, separator, build; an absent part contributes nothing.
    std::string VersionKeyText() const;

    // False before the first counted start; otherwise whether the stored key text (absent when
    // never stored) differs from VersionKeyText().
    async::Task<bool> HasVersionChangedAsync(async::CancellationToken token = {});

private:
    std::shared_ptr<IAppInfoService> appInfo_;
    std::shared_ptr<ILaunchCounter> launches_;
    std::shared_ptr<base::Preferences> preferences_;
};

} // namespace tavlo::app
