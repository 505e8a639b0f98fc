#pragma once

#include "platform/base/DateTime.h"

#include <atomic>
#include <memory>

namespace tavlo::base {

// The one source of "now". Services take it by injection so that tests control time.
class IClock {
public:
    virtual ~IClock() = default;
    virtual DateTime UtcNow() const = 0;
    DateTime Now() const { return UtcNow().ToLocalTime(); }
    DateTime Today() const { return Now().Date(); }
};

class SystemClock : public IClock {
public:
    DateTime UtcNow() const override;
};

// A clock that stands still until told otherwise. Thread-safe.
class ManualClock : public IClock {
public:
    explicit ManualClock(DateTime utcNow = DateTime(2026, 1, 1, 12, 0, 0, DateTimeKind::Utc))
        : ticks_(utcNow.Ticks())
    {}
    DateTime UtcNow() const override { return DateTime(ticks_.load(), DateTimeKind::Utc); }
    void Set(DateTime utcNow) { ticks_ = utcNow.ToUniversalTime().Ticks(); }
    void Advance(TimeSpan span) { ticks_ += span.Ticks(); }

private:
    std::atomic<std::int64_t> ticks_;
};

// The process-wide clock for code that cannot take one by injection; tests may replace it.
std::shared_ptr<IClock> DefaultClock();
void SetDefaultClockForTesting(std::shared_ptr<IClock> clock);

} // namespace tavlo::base
