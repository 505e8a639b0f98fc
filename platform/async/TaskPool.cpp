#include "platform/async/TaskPool.h"

#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>

#include <algorithm>
#include <thread>

namespace tavlo::async {

namespace {
std::size_t PoolSize()
{
    // At least four threads even on a two-core machine: most pool work waits on disk or network.
    return std::max<std::size_t>(4, std::thread::hardware_concurrency());
}
} // namespace

struct TaskPool::Impl {
    explicit Impl(std::size_t threads) : pool(threads) {}
    boost::asio::thread_pool pool;
};

TaskPool::TaskPool() : impl_(std::make_unique<Impl>(PoolSize())), threads_(PoolSize())
{}
TaskPool::~TaskPool() = default;

TaskPool& TaskPool::Instance()
{
    // Never destroyed: pool threads may still be finishing work while statics go away.
    static auto* instance = new TaskPool();
    return *instance;
}

Executor TaskPool::GetExecutor()
{
    return impl_->pool.get_executor();
}

void TaskPool::Post(std::function<void()> work)
{
    boost::asio::post(impl_->pool, std::move(work));
}

} // namespace tavlo::async
