/*
 * Spawns a task on the main-thread loop and drives that loop from the calling thread until the
 * completion handler sets a flag.
 */
#include "platform/async/SyncWait.h"

#include "platform/async/MainThread.h"

#include <boost/asio/co_spawn.hpp>

#include <atomic>
#include <chrono>

namespace tavlo::async::detail {

void SyncWaitErased(Task<void> task)
{
    auto& main = MainThread::Instance();
    std::atomic<bool> done = false;
    std::exception_ptr error;
    boost::asio::co_spawn(main.GetExecutor(), std::move(task), [&](std::exception_ptr e) {
        error = e;
        // Set after the error, so a true flag means the error is already stored.
        done = true;
    });
    while (!done)
        main.RunOneFor(std::chrono::milliseconds(50));
    if (error)
        std::rethrow_exception(error);
}

} // namespace tavlo::async::detail
