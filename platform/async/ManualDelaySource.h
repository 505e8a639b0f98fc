#pragma once

#include "platform/async/IDelaySource.h"
#include "platform/base/Clock.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace tavlo::async {

namespace detail {
class Waiter;
}

// Delays on a ManualClock: a delay ends only when Advance moves that clock to its due time, so
// a test decides when a timer fires, whatever the load of the machine. A delay of zero or less
// ends at once. Thread-safe.
class ManualDelaySource : public IDelaySource {
public:
    explicit ManualDelaySource(
        std::shared_ptr<base::ManualClock> clock = std::make_shared<base::ManualClock>());
    // Delays still waiting end as cancelled, so that none is left behind for ever.
    ~ManualDelaySource() override;
    ManualDelaySource(const ManualDelaySource&) = delete;
    ManualDelaySource& operator=(const ManualDelaySource&) = delete;

    Task<void> DelayAsync(base::TimeSpan duration, CancellationToken token) override;

    // Moves the clock on by `span` and ends every delay due by then, earliest first.
    void Advance(base::TimeSpan span);
    // The delays waiting now. A test waits for the code under test to reach its delay (this count
    // rising) before it moves time.
    std::size_t PendingCount() const;
    const std::shared_ptr<base::ManualClock>& Clock() const { return clock_; }

private:
    struct Pending {
        std::uint64_t id;
        base::DateTime due;
        std::shared_ptr<detail::Waiter> waiter;
    };
    void Remove(std::uint64_t id);

    std::shared_ptr<base::ManualClock> clock_;
    mutable std::mutex mutex_;
    std::vector<Pending> pending_;
    std::uint64_t nextId_ = 0;
};

} // namespace tavlo::async
