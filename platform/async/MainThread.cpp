/*
 * Wraps one io_context as the main-thread loop and tells a host sleeping elsewhere that work has
 * arrived. Work enters through Post or through the executor handed out, which wraps the context's
 * own; either way it is queued first and the shared wake hook is called afterwards. The host then
 * drains the queue with one of the run methods, which first clear a stopped state left by an
 * earlier run.
 */
#include "platform/async/MainThread.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/prefer.hpp>
#include <boost/asio/query.hpp>
#include <boost/asio/require.hpp>

#include <mutex>
#include <type_traits>
#include <utility>

namespace tavlo::async {

namespace asio = boost::asio;

namespace {

// Calls the host's wake hook; shared by the loop and every executor handed out.
struct WakeHook {
    std::mutex mutex;
    std::function<void()> hook;

    void Call()
    {
        // The hook runs on a copy with the mutex released, so a hook that itself calls SetWakeHook
        // does not deadlock. A call already under way may still use the old hook after it is
        // replaced.
        std::function<void()> copy;
        {
            std::lock_guard lock(mutex);
            copy = hook;
        }
        if (copy)
            copy();
    }
};

// The loop's executor, which also wakes the host when work reaches the loop from another
// thread: coroutines that come back from the task pool resume through it, not through Post, and
// a host asleep in its own event wait would otherwise not see them until its next event.
template <typename Inner> class WakingExecutor {
public:
    WakingExecutor(Inner inner, std::shared_ptr<WakeHook> wake)
        : inner_(std::move(inner)), wake_(std::move(wake))
    {}

    template <typename Property>
    auto query(const Property& property) const
        -> decltype(asio::query(std::declval<const Inner&>(), property))
    {
        return asio::query(inner_, property);
    }

    template <typename Property>
    auto require(const Property& property) const -> WakingExecutor<
        std::decay_t<decltype(asio::require(std::declval<const Inner&>(), property))>>
    {
        // The adapted executor is wrapped again with the same hook; returned bare, it would queue
        // work without waking the host.
        return {asio::require(inner_, property), wake_};
    }

    template <typename Property>
    auto prefer(const Property& property) const -> WakingExecutor<
        std::decay_t<decltype(asio::prefer(std::declval<const Inner&>(), property))>>
    {
        return {asio::prefer(inner_, property), wake_};
    }

    template <typename Function> void execute(Function&& function) const
    {
        // On the loop's own thread the host is already awake, so the hook is skipped.
        const bool fromElsewhere = !inner_.running_in_this_thread();
        // Queued before the wake, or the host could look, find nothing and go back to sleep.
        inner_.execute(std::forward<Function>(function));
        if (fromElsewhere)
            wake_->Call();
    }

    bool running_in_this_thread() const noexcept { return inner_.running_in_this_thread(); }

    friend bool operator==(const WakingExecutor& a, const WakingExecutor& b) noexcept
    {
        return a.inner_ == b.inner_;
    }
    friend bool operator!=(const WakingExecutor& a, const WakingExecutor& b) noexcept
    {
        return !(a == b);
    }

private:
    Inner inner_;
    std::shared_ptr<WakeHook> wake_;
};

} // namespace

struct MainThread::Impl {
    // The 1 is a concurrency hint that a single thread runs the loop; other threads may still post
    // to it.
    asio::io_context context{1};
    std::shared_ptr<WakeHook> wake = std::make_shared<WakeHook>();

    void Prepare()
    {
        // A context that was stopped or ran out of work returns from its run functions at once
        // until it is restarted.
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
    return WakingExecutor<asio::io_context::executor_type>(impl_->context.get_executor(),
                                                           impl_->wake);
}

void MainThread::Post(std::function<void()> work)
{
    asio::post(impl_->context, std::move(work));
    // Unlike the executor, this calls the hook even when the caller is on the loop's thread.
    impl_->wake->Call();
}

bool MainThread::IsCurrent() const
{
    return impl_->context.get_executor().running_in_this_thread();
}

void MainThread::Run()
{
    impl_->Prepare();
    // Keeps run from returning when the queue is empty, so that only Stop ends it.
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
    // With the guard this lasts the full duration even when idle, unless Stop is called.
    auto guard = asio::make_work_guard(impl_->context);
    return impl_->context.run_for(duration);
}

std::size_t MainThread::RunOneFor(std::chrono::milliseconds timeout)
{
    impl_->Prepare();
    // Without the guard an idle context would return at once, and a caller that repeats this call
    // would spin.
    auto guard = asio::make_work_guard(impl_->context);
    return impl_->context.run_one_for(timeout);
}

void MainThread::Stop()
{
    impl_->context.stop();
}

void MainThread::SetWakeHook(std::function<void()> hook)
{
    std::lock_guard lock(impl_->wake->mutex);
    // Changed inside the shared object, so executors handed out earlier see the new hook too.
    impl_->wake->hook = std::move(hook);
}

} // namespace tavlo::async
