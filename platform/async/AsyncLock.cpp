/*
 * Implements the lock as a held flag and a queue of waiters under one mutex. A wait takes a free
 * lock at once; otherwise it queues a waiter and suspends without holding the mutex. Release
 * passes ownership to the first waiter that accepts, and the flag stays true meanwhile, so a
 * newcomer cannot slip in between.
 */
#include "platform/async/AsyncLock.h"

#include "platform/async/detail/Waiter.h"

#include <algorithm>
#include <deque>
#include <stdexcept>

namespace tavlo::async {

struct AsyncLock::Impl {
    mutable std::mutex mutex;
    bool held = false;
    std::deque<std::shared_ptr<detail::Waiter>> waiters;
};

AsyncLock::Releaser& AsyncLock::Releaser::operator=(Releaser&& other) noexcept
{
    if (this != &other) {
        // Gives up the lock held so far; overwriting the pointer alone would leave it held.
        Release();
        lock_ = std::exchange(other.lock_, nullptr);
    }
    return *this;
}

void AsyncLock::Releaser::Release()
{
    // The pointer is cleared first, so a second call, or the destructor after an explicit release,
    // does nothing.
    if (auto* lock = std::exchange(lock_, nullptr))
        lock->Release();
}

AsyncLock::AsyncLock() : impl_(std::make_shared<Impl>())
{}
AsyncLock::~AsyncLock() = default;

bool AsyncLock::TryAcquire()
{
    std::lock_guard lock(impl_->mutex);
    if (impl_->held)
        return false;
    impl_->held = true;
    return true;
}

bool AsyncLock::IsHeld() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->held;
}

Task<bool> AsyncLock::WaitAsync(CancellationToken token)
{
    return WaitAsync(base::TimeSpan(-1), std::move(token));
}

Task<bool> AsyncLock::WaitAsync(base::TimeSpan timeout, CancellationToken token)
{
    ThrowIfCancellationRequested(token);
    // Keeps the state alive in the coroutine if the AsyncLock is destroyed during the wait.
    auto impl = impl_;
    auto waiter = std::make_shared<detail::Waiter>();
    {
        std::lock_guard lock(impl->mutex);
        if (!impl->held) {
            impl->held = true;
            co_return true;
        }
        // A zero timeout only tries, without queuing.
        if (timeout.Ticks() == 0)
            co_return false;
        impl->waiters.push_back(waiter);
    }
    std::optional<std::chrono::steady_clock::duration> limit;
    // A tick is 100 ns, so 20,000,000 ticks make two seconds. Negative timeouts leave the limit
    // unset.
    if (timeout.Ticks() > 0)
        limit = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>(timeout.Ticks()));
    const auto result = co_await waiter->Wait(limit, std::move(token));
    if (result == detail::WaitResult::Signalled)
        co_return true;
    {
        // Removes the entry after a timeout or cancellation; Release may have popped it already,
        // and then nothing is erased.
        std::lock_guard lock(impl->mutex);
        auto& waiters = impl->waiters;
        waiters.erase(std::remove(waiters.begin(), waiters.end(), waiter), waiters.end());
    }
    if (result == detail::WaitResult::Cancelled)
        throw OperationCanceledError();
    co_return false;
}

void AsyncLock::Release()
{
    std::lock_guard lock(impl_->mutex);
    if (!impl_->held)
        throw std::logic_error("AsyncLock released while not held");
    while (!impl_->waiters.empty()) {
        auto next = std::move(impl_->waiters.front());
        impl_->waiters.pop_front();
        // A waiter that already timed out or was cancelled declines; the lock passes on.
        if (next->Complete(detail::WaitResult::Signalled))
            return;
    }
    // Reached only when no waiter accepted.
    impl_->held = false;
}

Task<std::optional<AsyncLock::Releaser>> AsyncLock::LockAsync(base::TimeSpan timeout,
                                                              CancellationToken token)
{
    // Awaited into a named local: see the coroutine rules in docs/DECISIONS.md.
    const bool acquired = co_await WaitAsync(timeout, std::move(token));
    std::optional<Releaser> releaser;
    if (acquired)
        releaser.emplace(this);
    co_return releaser;
}

} // namespace tavlo::async
