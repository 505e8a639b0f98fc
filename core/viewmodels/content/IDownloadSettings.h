#pragma once

namespace tavlo::viewmodels {

// Whether the user has downloads switched on. The options sheets look it up in the container
// each time they are built; without one, downloads count as off.
class IDownloadSettings {
public:
    virtual ~IDownloadSettings() = default;
    virtual bool IsEnabled() const = 0;
};

} // namespace tavlo::viewmodels
