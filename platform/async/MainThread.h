#pragma once

#include "platform/async/Task.h"

#include <chrono>
#include <functional>
#include <memory>

namespace tavlo::async {

// The user-interface thread: an event loop that the host (the window, or SyncWait in tests and
// tools) drives on the thread it chooses. Views and observable view-model state are touched
// only from here. Post and Executor may be used from any thread.
class MainThread {
public:
    static MainThread& Instance();

    Executor GetExecutor();
    void Post(std::function<void()> work);
    // True on the thread that is running the loop right now.
    bool IsCurrent() const;

    // Host side. Run blocks until Stop; the others return when there is nothing ready.
    void Run();
    std::size_t RunPending();
    std::size_t RunFor(std::chrono::milliseconds duration);
    // Runs at most one handler, waiting for one up to `timeout`.
    std::size_t RunOneFor(std::chrono::milliseconds timeout);
    void Stop();
    // Called (from any thread) after work reached the loop from another thread (Post, or a
    // coroutine resuming through the executor), so a host that sleeps in its own event wait can
    // wake up and run the loop.
    void SetWakeHook(std::function<void()> hook);

    MainThread(const MainThread&) = delete;
    MainThread& operator=(const MainThread&) = delete;

private:
    MainThread();
    ~MainThread();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tavlo::async
