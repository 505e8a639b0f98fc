/*
 * Keeps a list of waiting delays, each with a due time on the manual clock and a Waiter on which
 * its coroutine sleeps. Advance moves the clock, takes the due entries out and signals them, while
 * a cancelled coroutine takes out its own entry.
 */
#include "platform/async/ManualDelaySource.h"

#include "platform/async/detail/Waiter.h"

#include <algorithm>
#include <stdexcept>

namespace tavlo::async {

ManualDelaySource::ManualDelaySource(std::shared_ptr<base::ManualClock> clock)
    : clock_(std::move(clock))
{
    if (!clock_)
        throw std::invalid_argument("ManualDelaySource needs a clock");
}

ManualDelaySource::~ManualDelaySource()
{
    for (auto& pending : pending_)
        pending.waiter->Complete(detail::WaitResult::Cancelled);
}

Task<void> ManualDelaySource::DelayAsync(base::TimeSpan duration, CancellationToken token)
{
    // Checked first, so a cancelled token throws even for a delay of zero.
    ThrowIfCancellationRequested(token);
    if (duration.Ticks() <= 0)
        co_return;
    auto waiter = std::make_shared<detail::Waiter>();
    std::uint64_t id = 0;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        // The clock is read and the entry added under one lock, so Advance cannot move time
        // between the two.
        pending_.push_back({id, clock_->UtcNow() + duration, waiter});
    }
    const auto result = co_await waiter->Wait(std::nullopt, std::move(token));
    // Finds nothing after Advance, which has already erased the entry; after a cancellation the
    // entry is still there.
    Remove(id);
    if (result == detail::WaitResult::Cancelled)
        throw OperationCanceledError();
}

void ManualDelaySource::Advance(base::TimeSpan span)
{
    std::vector<Pending> due;
    {
        std::lock_guard lock(mutex_);
        clock_->Advance(span);
        const auto now = clock_->UtcNow();
        // With delays due at 3, 9 and 1 and the clock at 5, 3 and 1 are taken and 9 stays; the
        // sort below then gives 1, 3. Equal times keep the order in which they were added.
        auto firstLater = std::stable_partition(pending_.begin(), pending_.end(),
                                                [now](const Pending& p) { return p.due <= now; });
        due.assign(pending_.begin(), firstLater);
        pending_.erase(pending_.begin(), firstLater);
    }
    std::stable_sort(due.begin(), due.end(),
                     [](const Pending& a, const Pending& b) { return a.due < b.due; });
    for (auto& pending : due)
        pending.waiter->Complete(detail::WaitResult::Signalled);
}

std::size_t ManualDelaySource::PendingCount() const
{
    std::lock_guard lock(mutex_);
    return pending_.size();
}

void ManualDelaySource::Remove(std::uint64_t id)
{
    std::lock_guard lock(mutex_);
    std::erase_if(pending_, [id](const Pending& p) { return p.id == id; });
}

} // namespace tavlo::async
