#pragma once

#include "platform/async/Task.h"
#include "platform/base/Guid.h"

namespace tavlo::shell {

// What opening a notification does, per kind of payload: the screens register it once they
// can show a playlist or a download. Each answers whether it showed something.
class INotificationActionService {
public:
    virtual ~INotificationActionService() = default;
    virtual async::Task<bool> OpenPlaylistAsync(base::Guid key) = 0;
    virtual async::Task<bool> OpenDownloadAsync(base::Guid key) = 0;
};

} // namespace tavlo::shell
