/*
 * Keeps time for the main thread and runs timers, then animations, then frame callbacks on each
 * runDueWork call. Times are seconds from an origin taken when the clock was set. Work runs from
 * copies of the lists, since a block may change them while it runs.
 */
#include "platform/ui/RunLoop.h"

#include "platform/ui/Animator.h"

#include <algorithm>
#include <cmath>

namespace tavlo::ui {

RunLoop& RunLoop::main()
{
    static RunLoop loop;
    return loop;
}

RunLoop::RunLoop() : clock_(base::DefaultClock())
{
    originTicks_ = clock_->UtcNow().Ticks();
}

double RunLoop::now() const
{
    return double(clock_->UtcNow().Ticks() - originTicks_) / base::TimeSpan::kTicksPerSecond;
}

void RunLoop::setClock(std::shared_ptr<base::IClock> clock)
{
    // Null brings back the default clock. Taking a new origin makes now() count from zero again.
    clock_ = clock ? std::move(clock) : base::DefaultClock();
    originTicks_ = clock_->UtcNow().Ticks();
}

void RunLoop::addTimer(std::shared_ptr<Timer> timer)
{
    timers_.push_back(std::move(timer));
}

void RunLoop::removeTimer(const Timer* timer)
{
    std::erase_if(timers_, [timer](const auto& t) { return t.get() == timer; });
}

int RunLoop::addFrameCallback(std::function<void(double)> callback)
{
    // Ids start at 1 and go up, so a holder can use 0 for no callback.
    const int id = nextCallbackId_++;
    frameCallbacks_.emplace(id, std::move(callback));
    return id;
}

void RunLoop::removeFrameCallback(int id)
{
    frameCallbacks_.erase(id);
}

void RunLoop::runDueWork()
{
    const double t = now();
    // Fire in date order; a block may add or invalidate timers, so work from a snapshot.
    auto due = timers_;
    // A timer dated exactly t is due. Timers added by a block wait for the next call.
    std::erase_if(due, [t](const auto& timer) { return timer->fireDate() > t; });
    std::sort(due.begin(), due.end(),
              [](const auto& a, const auto& b) { return a->fireDate() < b->fireDate(); });
    for (auto& timer : due)
        if (timer->isValid())
            timer->fire();
    Animator::shared().tick(t);
    // The copy keeps a callback alive while it removes itself; the lookup skips one removed by an
    // earlier callback.
    auto callbacks = frameCallbacks_;
    for (auto& [id, callback] : callbacks)
        if (frameCallbacks_.count(id))
            callback(t);
}

std::optional<double> RunLoop::secondsUntilNextWork() const
{
    if (Animator::shared().hasRunningAnimations() || !frameCallbacks_.empty())
        return 0.0;
    std::optional<double> next;
    const double t = now();
    for (const auto& timer : timers_) {
        // An overdue timer counts as zero, not as a negative wait.
        const double wait = std::max(0.0, timer->fireDate() - t);
        if (!next || wait < *next)
            next = wait;
    }
    return next;
}

std::shared_ptr<Timer> Timer::scheduledTimer(double interval, bool repeats, Block block)
{
    auto timer = std::make_shared<Timer>(interval, repeats, std::move(block));
    timer->fireDate_ = RunLoop::main().now() + timer->interval_;
    RunLoop::main().addTimer(timer);
    return timer;
}

Timer::Timer(double interval, bool repeats, Block block)
    // A repeating timer of zero interval would spin: keep a small floor, as run loops do.
    : interval_(repeats ? std::max(interval, 0.0001) : std::max(interval, 0.0)), repeats_(repeats),
      block_(std::move(block))
{}

void Timer::invalidate()
{
    if (!valid_)
        return;
    valid_ = false;
    // The run loop may hold the last reference, and block_ is still touched after removal. This
    // needs a timer owned by a shared_ptr.
    auto keep = shared_from_this();
    RunLoop::main().removeTimer(this);
    block_ = nullptr;
}

void Timer::fire()
{
    if (!valid_)
        return;
    auto keep = shared_from_this();
    if (repeats_) {
        // Missed periods are skipped, not replayed.
        const double t = RunLoop::main().now();
        fireDate_ += interval_;
        // Stays on the original beat: with interval 1, a date of 1 and t of 3.5, the date steps to
        // 2, then to 3.5 + 1 - 0.5 = 4.
        if (fireDate_ <= t)
            fireDate_ = t + interval_ - std::fmod(t - fireDate_, interval_);
        // Runs a copy because the block may invalidate its own timer, which clears block_.
        auto block = block_;
        block(*this);
    } else {
        // The block is moved out first, as invalidate clears it; the block then sees its timer as
        // already invalid.
        auto block = std::move(block_);
        invalidate();
        block(*this);
    }
}

} // namespace tavlo::ui
