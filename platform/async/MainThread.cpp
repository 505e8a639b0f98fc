#include "platform/async/MainThread.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include <mutex>

namespace tavlo::async {

namespace asio = boost::asio;

struct MainThread::Impl {
    asio::io_context context{1};
    std::mutex hookMutex;
    std::function<void()> wakeHook;

    void Prepare()
    {
        if (context.stopped())
            context.restart();
    }
};

MainThread::MainThread() : impl_(std::make_unique<Impl>())
{}
MainThread::~MainThread() = default;

MainThread& MainThread::Instance()
{
    // Never destroyed: work posted during static destruction must still find a loop.
    static auto* instance = new MainThread();
    return *instance;
}

Executor MainThread::GetExecutor()
{
    return impl_->context.get_executor();
}

void MainThread::Post(std::function<void()> work)
{
    asio::post(impl_->context, std::move(work));
    std::function<void()> hook;
    {
        std::lock_guard lock(impl_->hookMutex);
        hook = impl_->wakeHook;
    }
    if (hook)
        hook();
}

bool MainThread::IsCurrent() const
{
    return impl_->context.get_executor().running_in_this_thread();
}

void MainThread::Run()
{
    impl_->Prepare();
    auto guard = asio::make_work_guard(impl_->context);
    impl_->context.run();
}

std::size_t MainThread::RunPending()
{
    impl_->Prepare();
    return impl_->context.poll();
}

std::size_t MainThread::RunFor(std::chrono::milliseconds duration)
{
    impl_->Prepare();
    auto guard = asio::make_work_guard(impl_->context);
    return impl_->context.run_for(duration);
}

std::size_t MainThread::RunOneFor(std::chrono::milliseconds timeout)
{
    impl_->Prepare();
    auto guard = asio::make_work_guard(impl_->context);
    return impl_->context.run_one_for(timeout);
}

void MainThread::Stop()
{
    impl_->context.stop();
}

void MainThread::SetWakeHook(std::function<void()> hook)
{
    std::lock_guard lock(impl_->hookMutex);
    impl_->wakeHook = std::move(hook);
}

} // namespace tavlo::async
