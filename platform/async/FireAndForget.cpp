/*
 * Spawns a task on an executor and leaves its outcome to a completion handler, which passes an
 * exception on to be logged.
 */
#include "platform/async/FireAndForget.h"

#include "platform/async/Cancellation.h"
#include "platform/async/MainThread.h"

#include <boost/asio/co_spawn.hpp>

namespace tavlo::async {

namespace {
// Must not throw: it runs inside the completion handler, and an escaping exception would surface
// in whichever thread runs the executor.
void Report(std::exception_ptr error, const std::shared_ptr<base::ILogger>& given) noexcept
{
    try {
        auto logger = given ? given : base::FallbackLogger("tavlo.async");
        try {
            // An exception_ptr shows its type only when rethrown, so this is how cancellation is
            // told from failure.
            std::rethrow_exception(error);
        } catch (const OperationCanceledError&) {
            logger->Debug("a background operation was cancelled");
        } catch (...) {
            logger->Error(std::current_exception(), "a background operation failed");
        }
    } catch (...) {
        // Logging itself failed; there is nowhere left to report to.
    }
}
} // namespace

void FireAndForget(Task<void> task, std::shared_ptr<base::ILogger> logger)
{
    FireAndForget(MainThread::Instance().GetExecutor(), std::move(task), std::move(logger));
}

void FireAndForget(Executor executor, Task<void> task, std::shared_ptr<base::ILogger> logger)
{
    // The handler owns the logger, keeping it alive until the task ends.
    boost::asio::co_spawn(std::move(executor), std::move(task),
                          [logger = std::move(logger)](std::exception_ptr error) {
                              if (error)
                                  Report(error, logger);
                          });
}

} // namespace tavlo::async
