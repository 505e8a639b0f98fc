/*
 * Gets actions onto the main thread, either fire-and-forget through RunOrPost or as an awaitable
 * task through ExecuteOnMainThreadAsync. The task form first wraps the action with its failure
 * handling, then hands it to a free coroutine that runs it in place or on the main loop.
 */
#include "platform/mvvm/MainThreadDispatcher.h"

#include "platform/async/MainThread.h"
#include "platform/async/RunOn.h"

#include <unistd.h>

namespace tavlo::mvvm {

MainThreadDispatcher::MainThreadDispatcher(std::shared_ptr<base::ILoggerFactory> loggerFactory)
    : logger_(loggerFactory ? loggerFactory->CreateLogger("tavlo.mvvm.dispatcher")
                            : base::FallbackLogger("tavlo.mvvm.dispatcher"))
{}

bool MainThreadDispatcher::IsMainThread()
{
    // On Linux the main thread's id equals the process id.
    return async::MainThread::Instance().IsCurrent() || ::gettid() == ::getpid();
}

void MainThreadDispatcher::RunOrPost(std::function<void()> action)
{
    if (IsMainThread())
        action();
    else
        async::MainThread::Instance().Post(std::move(action));
}

namespace {
async::Task<void> RunGuardedOnMain(std::function<void()> guarded)
{
    // Narrower than IsMainThread: on the process's main thread outside the loop, the action still
    // goes through RunOnMain.
    if (async::MainThread::Instance().IsCurrent()) {
        guarded();
        co_return;
    }
    co_await async::RunOnMain(std::move(guarded));
}
} // namespace

async::Task<void> MainThreadDispatcher::ExecuteOnMainThreadAsync(std::function<void()> action,
                                                                 ExceptionMasking masking)
{
    // Copies the logger instead of capturing `this`, so the task can run after the dispatcher is
    // gone.
    std::function<void()> guarded = [action = std::move(action), masking, logger = logger_] {
        if (masking == ExceptionMasking::Propagate) {
            action();
            return;
        }
        try {
            action();
        } catch (...) {
            logger->Error(std::current_exception(), "an action on the main thread failed");
        }
    };
    return RunGuardedOnMain(std::move(guarded));
}

} // namespace tavlo::mvvm
