#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace tavlo::device {

// A serial queue with its own thread: the one thread on which a background session delivers its
// delegate callbacks, so one task's callbacks never overlap and arrive in order. Post may be
// called from any thread; the work posted before destruction still runs.
class DelegateQueue {
public:
    explicit DelegateQueue(std::string name = "transfer-delegate");
    ~DelegateQueue();
    DelegateQueue(const DelegateQueue&) = delete;
    DelegateQueue& operator=(const DelegateQueue&) = delete;

    const std::string& Name() const { return name_; }
    void Post(std::function<void()> work);
    // Blocks until everything posted so far has run. Never call it from the queue's own thread.
    void Flush();
    bool IsCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    void Run();

    std::string name_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> work_;
    std::uint64_t posted_ = 0;
    std::uint64_t done_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace tavlo::device
