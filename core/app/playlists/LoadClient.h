#pragma once

#include "net/HttpClient.h"
#include "platform/base/Preferences.h"

#include <memory>

namespace tavlo::app {

// The HTTP client of playlist and guide downloads. They may be large and slow to produce, so no
// overall time-out ends them; a server that sends less than a minimum rate over a window does,
// so one that drips a few bytes a second cannot hold an add or a reload for an hour. Both are
// preferences (bytes per second, seconds) for slow networks, and tests that cannot wait.
class LoadClient {
public:
    static constexpr long kMinBytesPerSecond = 1024;
    static constexpr std::int64_t kWindowSeconds = 30;
    static constexpr const char* kMinBytesPerSecondSetting = "network.min_bytes_per_second";
    static constexpr const char* kWindowSetting = "network.slow_window_seconds";

    // Settings that are missing or not positive keep the defaults above.
    static net::HttpClientHandler Handler(const base::Preferences* preferences);
    static std::shared_ptr<net::HttpClient> Create(const base::Preferences* preferences);
};

} // namespace tavlo::app
