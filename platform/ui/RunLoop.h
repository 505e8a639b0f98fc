#pragma once

#include "platform/base/Clock.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tavlo::ui {

class Timer;

// The main thread's clock-driven work: timers, animations and frame callbacks. The host calls
// runDueWork each time it wakes; tests swap in a ManualClock and call it after advancing.
class RunLoop {
public:
    static RunLoop& main();

    // Seconds since this run loop first looked at its clock.
    double now() const;
    void setClock(std::shared_ptr<base::IClock> clock);
    const std::shared_ptr<base::IClock>& clock() const { return clock_; }

    void addTimer(std::shared_ptr<Timer> timer);
    void removeTimer(const Timer* timer);
    // Called every frame while registered, with the frame's time.
    int addFrameCallback(std::function<void(double now)> callback);
    void removeFrameCallback(int id);

    // Fires due timers, steps animations and calls frame callbacks.
    void runDueWork();
    // Seconds until something is due: zero while animating, nullopt when idle.
    std::optional<double> secondsUntilNextWork() const;
    std::size_t timerCount() const { return timers_.size(); }

private:
    RunLoop();
    std::shared_ptr<base::IClock> clock_;
    std::int64_t originTicks_ = 0;
    std::vector<std::shared_ptr<Timer>> timers_;
    std::map<int, std::function<void(double)>> frameCallbacks_;
    int nextCallbackId_ = 1;
};

// A one-shot or repeating timer on the main run loop.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Block = std::function<void(Timer&)>;
    static std::shared_ptr<Timer> scheduledTimer(double interval, bool repeats, Block block);

    Timer(double interval, bool repeats, Block block);
    void invalidate();
    bool isValid() const { return valid_; }
    // Runs the block now; a one-shot timer is then invalid.
    void fire();
    double fireDate() const { return fireDate_; }
    double timeInterval() const { return interval_; }
    void setFireDate(double date) { fireDate_ = date; }

private:
    double interval_;
    bool repeats_;
    Block block_;
    double fireDate_ = 0;
    bool valid_ = true;
};

} // namespace tavlo::ui
