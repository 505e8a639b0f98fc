/*
 * Moves work to another executor by spawning a small coroutine there and awaiting it, which brings
 * the caller back to its own executor afterwards.
 */
#include "platform/async/RunOn.h"

#include "platform/async/MainThread.h"
#include "platform/async/TaskPool.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace tavlo::async::detail {

namespace asio = boost::asio;

namespace {
Task<void> RunOn(Executor executor, std::function<void()> work)
{
    // Named first: GCC 12 destroys a lambda written inside a co_await expression twice.
    auto run = [work = std::move(work)]() -> Task<void> {
        // An exception thrown here ends this coroutine and is rethrown to the caller by the
        // co_await below.
        work();
        co_return;
    };
    co_await asio::co_spawn(executor, std::move(run), asio::use_awaitable);
}
} // namespace

Task<void> RunOnPoolErased(std::function<void()> work)
{
    return RunOn(TaskPool::Instance().GetExecutor(), std::move(work));
}

Task<void> RunOnMainErased(std::function<void()> work)
{
    return RunOn(MainThread::Instance().GetExecutor(), std::move(work));
}

} // namespace tavlo::async::detail

namespace tavlo::async {

Task<void> JoinOnPool(std::jthread& thread)
{
    // Holds only a reference, so the thread object must outlive this task.
    auto join = [&thread] { thread.join(); };
    co_await RunOnPool(std::move(join));
}

} // namespace tavlo::async
