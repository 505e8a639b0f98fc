#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace tavlo::device {

// A serial queue with its own thread: the one thread on which a background session delivers its
// delegate callbacks, so one task's callbacks never overlap and arrive in order. Post may be
// called from any thread; the work posted before destruction still runs (after the destructor
// returns when the queue is destroyed by its own work).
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
    // Shared with the thread, which may outlive the queue when the queue is destroyed by work
    // running on it.
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        std::deque<std::function<void()>> work;
        std::uint64_t posted = 0;
        std::uint64_t done = 0;
        bool stopping = false;
    };
    static void Run(std::shared_ptr<State> state, std::string name);

    std::string name_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::thread thread_;
};

} // namespace tavlo::device
