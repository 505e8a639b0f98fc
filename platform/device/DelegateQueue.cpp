#include "platform/device/DelegateQueue.h"

#include "platform/base/Logger.h"

#include <stdexcept>

namespace tavlo::device {

DelegateQueue::DelegateQueue(std::string name) : name_(std::move(name))
{
    thread_ = std::thread([this] { Run(); });
}

DelegateQueue::~DelegateQueue()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void DelegateQueue::Post(std::function<void()> work)
{
    {
        std::lock_guard lock(mutex_);
        work_.push_back(std::move(work));
        ++posted_;
    }
    changed_.notify_all();
}

void DelegateQueue::Flush()
{
    if (IsCurrent())
        throw std::logic_error("DelegateQueue::Flush called on the queue '" + name_ + "' itself");
    std::unique_lock lock(mutex_);
    const auto target = posted_;
    changed_.wait(lock, [&] { return done_ >= target; });
}

void DelegateQueue::Run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !work_.empty(); });
        if (work_.empty())
            return;
        auto work = std::move(work_.front());
        work_.pop_front();
        lock.unlock();
        try {
            work();
        } catch (...) {
            // A delegate must not throw; one that does loses only its own callback.
            base::FallbackLogger("DelegateQueue")
                ->Error(std::current_exception(), "A delegate callback failed on " + name_);
        }
        lock.lock();
        ++done_;
        changed_.notify_all();
    }
}

} // namespace tavlo::device
