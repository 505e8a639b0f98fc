#pragma once

#include "platform/async/IDelaySource.h"

#include <memory>

namespace tavlo::async {

// Waits on the steady clock of the machine.
class SystemDelaySource : public IDelaySource {
public:
    // One shared instance for services built without an injected source.
    static std::shared_ptr<SystemDelaySource> Instance();

    Task<void> DelayAsync(base::TimeSpan duration, CancellationToken token) override;
};

} // namespace tavlo::async
