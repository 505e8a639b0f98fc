#pragma once

#include "platform/base/Logger.h"
#include "platform/mvvm/IMainThreadDispatcher.h"

#include <functional>
#include <memory>

namespace tavlo::mvvm {

// Moves work onto the user-interface thread (async::MainThread). The host runs that loop on the
// process's main thread; code on the main thread outside the loop (start-up, tests) counts as
// the main thread too. Usable from any thread.
class MainThreadDispatcher : public IMainThreadDispatcher {
public:
    explicit MainThreadDispatcher(std::shared_ptr<base::ILoggerFactory> loggerFactory = nullptr);

    // True on the thread that runs the main loop, or on the process's main thread.
    static bool IsMainThread();

    // Runs `action` now when called on the main thread, otherwise posts it there.
    static void RunOrPost(std::function<void()> action);

    async::Task<void>
    ExecuteOnMainThreadAsync(std::function<void()> action,
                             ExceptionMasking masking = ExceptionMasking::Mask) override;
    bool IsOnMainThread() const override { return IsMainThread(); }

private:
    std::shared_ptr<base::ILogger> logger_;
};

} // namespace tavlo::mvvm
