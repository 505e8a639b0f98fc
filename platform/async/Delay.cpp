/*
 * Turns a span of ticks into a timed wait on its own Waiter, which ends by timeout or by
 * cancellation.
 */
#include "platform/async/Delay.h"

#include "platform/async/detail/Waiter.h"

namespace tavlo::async {

Task<void> Delay(base::TimeSpan duration, CancellationToken token)
{
    ThrowIfCancellationRequested(token);
    auto waiter = std::make_shared<detail::Waiter>();
    // A tick is 100 ns, so 10,000 ticks make 1 ms; a negative span counts as zero.
    const auto timeout = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>(
            std::max<std::int64_t>(0, duration.Ticks())));
    const auto result = co_await waiter->Wait(timeout, std::move(token));
    if (result == detail::WaitResult::Cancelled)
        throw OperationCanceledError();
}

} // namespace tavlo::async
