/*
 * Adapts the free function Delay to the delay source interface and offers a shared instance of it,
 * created on first use.
 */
#include "platform/async/SystemDelaySource.h"

#include "platform/async/Delay.h"

namespace tavlo::async {

std::shared_ptr<SystemDelaySource> SystemDelaySource::Instance()
{
    static const auto instance = std::make_shared<SystemDelaySource>();
    return instance;
}

Task<void> SystemDelaySource::DelayAsync(base::TimeSpan duration, CancellationToken token)
{
    co_await Delay(duration, std::move(token));
}

} // namespace tavlo::async
