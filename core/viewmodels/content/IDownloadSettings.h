#pragma once

#include "platform/base/Subscription.h"

#include <functional>

namespace tavlo::viewmodels {

// Whether the user has downloads switched on. The options sheets look it up in the container
// each time they are built; without one, downloads count as off.
class IDownloadSettings {
public:
    virtual ~IDownloadSettings() = default;
    virtual bool IsEnabled() const = 0;
    // Calls `handler` on the main thread whenever the answer of IsEnabled changed, so that what
    // shows it (the menu's downloads entry) can follow. A setting that never changes has
    // nothing to tell.
    [[nodiscard]] virtual base::Subscription SubscribeChanged(std::function<void()> /*handler*/)
    {
        return {};
    }
};

} // namespace tavlo::viewmodels
