#include "platform/device/DelegateQueue.h"

#include "platform/base/Logger.h"

#include <stdexcept>

namespace tavlo::device {

DelegateQueue::DelegateQueue(std::string name) : name_(std::move(name))
{
    thread_ = std::thread(&DelegateQueue::Run, state_, name_);
}

DelegateQueue::~DelegateQueue()
{
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->changed.notify_all();
    // Work on the queue may drop the last reference to it; the thread cannot wait for itself.
    if (IsCurrent())
        thread_.detach();
    else
        thread_.join();
}

void DelegateQueue::Post(std::function<void()> work)
{
    {
        std::lock_guard lock(state_->mutex);
        state_->work.push_back(std::move(work));
        ++state_->posted;
    }
    state_->changed.notify_all();
}

void DelegateQueue::Flush()
{
    if (IsCurrent())
        throw std::logic_error("DelegateQueue::Flush called on the queue '" + name_ + "' itself");
    std::unique_lock lock(state_->mutex);
    const auto target = state_->posted;
    state_->changed.wait(lock, [&] { return state_->done >= target; });
}

void DelegateQueue::Run(std::shared_ptr<State> state, std::string name)
{
    std::unique_lock lock(state->mutex);
    for (;;) {
        state->changed.wait(lock, [&] { return state->stopping || !state->work.empty(); });
        if (state->work.empty())
            return;
        auto work = std::move(state->work.front());
        state->work.pop_front();
        lock.unlock();
        try {
            work();
        } catch (...) {
            // A delegate must not throw; one that does loses only its own callback.
            base::FallbackLogger("DelegateQueue")
                ->Error(std::current_exception(), "A delegate callback failed on " + name);
        }
        // Destroyed outside the lock: it may hold the last reference to the queue itself.
        work = nullptr;
        lock.lock();
        ++state->done;
        state->changed.notify_all();
    }
}

} // namespace tavlo::device
