#pragma once

#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/base/TimeSpan.h"

#include <memory>
#include <optional>

namespace tavlo::async {

// A single-entry asynchronous lock (one slot, initially free). Waiters are served in order. A
// wait that times out answers false and leaves the lock alone; only a holder may release it.
// Thread-safe.
class AsyncLock {
public:
    // Releases the lock when it goes away. Move-only.
    class Releaser {
    public:
        explicit Releaser(AsyncLock* lock) : lock_(lock) {}
        Releaser(Releaser&& other) noexcept : lock_(std::exchange(other.lock_, nullptr)) {}
        Releaser& operator=(Releaser&& other) noexcept;
        Releaser(const Releaser&) = delete;
        Releaser& operator=(const Releaser&) = delete;
        ~Releaser() { Release(); }
        void Release();

    private:
        AsyncLock* lock_;
    };

    AsyncLock();
    ~AsyncLock();
    AsyncLock(const AsyncLock&) = delete;
    AsyncLock& operator=(const AsyncLock&) = delete;

    // Answers true once the lock is held, false when `timeout` passed first. Throws
    // OperationCanceledError when `token` is cancelled first. A negative timeout waits forever.
    Task<bool> WaitAsync(base::TimeSpan timeout, CancellationToken token = {});
    Task<bool> WaitAsync(CancellationToken token = {});
    bool TryAcquire();
    // Hands the lock to the next waiter, or frees it. Throws std::logic_error when not held.
    void Release();
    bool IsHeld() const;

    // WaitAsync that answers a releaser, or nothing when the timeout passed.
    Task<std::optional<Releaser>> LockAsync(base::TimeSpan timeout, CancellationToken token = {});

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

} // namespace tavlo::async
