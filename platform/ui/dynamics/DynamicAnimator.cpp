/*
 * Turns the pulls of a set of behaviours into item motion on the main run loop. Adding a behaviour
 * or reporting an outside move registers a frame callback; each callback banks the elapsed time
 * and spends it in fixed steps. A step sums the accelerations on each item, updates its velocity
 * and then its centre. Velocities are kept here by item address, while positions are read afresh
 * from the items. Once a step finds everything at rest, the callback is removed until something
 * wakes the animator again.
 */
#include "platform/ui/dynamics/DynamicAnimator.h"

#include "platform/ui/RunLoop.h"
#include "platform/ui/View.h"
#include "platform/ui/dynamics/DynamicBehavior.h"
#include "platform/ui/dynamics/DynamicItem.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace tavlo::ui {

namespace {
// A long stall (a debugger, a sleeping laptop) is not simulated in one go.
constexpr double kLongestFrame = 0.1;
} // namespace

DynamicAnimator::DynamicAnimator(std::weak_ptr<View> referenceView)
    : referenceView_(std::move(referenceView))
{}

DynamicAnimator::DynamicAnimator(std::function<void()> invalidateLayout)
    : invalidateLayout_(std::move(invalidateLayout))
{}

DynamicAnimator::~DynamicAnimator()
{
    // The callback captures this, so it must be gone before the animator is. didPause is not
    // raised on this path.
    if (frameCallback_)
        RunLoop::main().removeFrameCallback(frameCallback_);
}

void DynamicAnimator::addBehavior(std::shared_ptr<DynamicBehavior> behavior)
{
    if (!behavior || std::find(behaviors_.begin(), behaviors_.end(), behavior) != behaviors_.end())
        return;
    behaviors_.push_back(std::move(behavior));
    resume();
}

void DynamicAnimator::removeBehavior(const DynamicBehavior* behavior)
{
    std::erase_if(behaviors_, [&](const auto& b) { return b.get() == behavior; });
    std::set<const DynamicItem*> live;
    for (const auto& b : behaviors_)
        for (const auto& item : b->items())
            live.insert(item.get());
    // Keys are raw addresses, so an entry left behind could give its speed to a later item
    // allocated at the same address. Items still held by another behaviour keep their velocity.
    std::erase_if(velocities_, [&](const auto& entry) { return !live.count(entry.first); });
    if (behaviors_.empty())
        pause();
}

void DynamicAnimator::removeAllBehaviors()
{
    behaviors_.clear();
    velocities_.clear();
    pause();
}

std::vector<std::shared_ptr<DynamicItem>> DynamicAnimator::itemsInRect(Rect rect) const
{
    std::vector<std::shared_ptr<DynamicItem>> found;
    std::set<const DynamicItem*> seen;
    for (const auto& behavior : behaviors_)
        for (const auto& item : behavior->items()) {
            const Point c = item->center();
            const Size s = item->bounds().size;
            const Rect frame{c.x - s.width / 2, c.y - s.height / 2, s.width, s.height};
            // An item held by two behaviours is returned once, because the second insert reports
            // false.
            if (frame.intersects(rect) && seen.insert(item.get()).second)
                found.push_back(item);
        }
    return found;
}

void DynamicAnimator::updateItemUsingCurrentState(const DynamicItem&)
{
    // Positions are read from the items at every step, so waking up is all it takes.
    resume();
}

void DynamicAnimator::resume()
{
    if (frameCallback_ || behaviors_.empty())
        return;
    // The negative value makes the next frame only record its time, so the time spent paused is
    // never simulated.
    lastFrame_ = -1;
    pending_ = 0;
    elapsed_ = 0;
    willResume.Raise();
    frameCallback_ = RunLoop::main().addFrameCallback([this](double now) { frame(now); });
}

void DynamicAnimator::pause()
{
    if (!frameCallback_)
        return;
    RunLoop::main().removeFrameCallback(frameCallback_);
    frameCallback_ = 0;
    didPause.Raise();
}

void DynamicAnimator::frame(double now)
{
    if (lastFrame_ < 0) {
        lastFrame_ = now;
        return;
    }
    // A 2 s stall adds only 0.1 s, about 12 steps. Time short of a whole step stays in pending_
    // for the next frame.
    pending_ += std::min(kLongestFrame, now - lastFrame_);
    lastFrame_ = now;
    bool resting = false;
    while (pending_ >= kStep && !resting) {
        pending_ -= kStep;
        resting = step();
    }
    // Runs once per frame, however many steps were taken, and before pausing, so the final
    // positions are laid out too.
    if (invalidateLayout_)
        invalidateLayout_();
    if (resting)
        pause();
}

bool DynamicAnimator::step()
{
    ++steps_;
    elapsed_ += kStep;
    // Sum every behaviour's pull on each item, then move all items together.
    struct Motion {
        std::shared_ptr<DynamicItem> item;
        Point position, acceleration, rest;
    };
    std::map<const DynamicItem*, Motion> motions;
    for (const auto& behavior : behaviors_)
        for (const auto& item : behavior->items()) {
            auto [it, added] = motions.try_emplace(item.get());
            Motion& m = it->second;
            if (added) {
                m.item = item;
                m.position = item->center();
            }
            const Point v = velocities_[item.get()];
            const Point a = behavior->acceleration(*item, m.position, v);
            m.acceleration = {m.acceleration.x + a.x, m.acceleration.y + a.y};
            m.rest = behavior->restingPosition(*item, m.position);
        }
    bool resting = true;
    for (auto& [key, m] : motions) {
        Point& v = velocities_[key];
        // The new velocity, not the old one, moves the position, which keeps springs stable. From
        // rest, an acceleration of 1200 gives a speed of 10 and a move of about 0.083.
        v = {v.x + m.acceleration.x * kStep, v.y + m.acceleration.y * kStep};
        const Point p{m.position.x + v.x * kStep, m.position.y + v.y * kStep};
        m.item->setCenter(p);
        // Both limits must hold for every item: one swinging fast through its resting place is
        // still moving.
        if (std::hypot(v.x, v.y) > kRestSpeed ||
            std::hypot(p.x - m.rest.x, p.y - m.rest.y) > kRestDistance)
            resting = false;
    }
    return resting;
}

} // namespace tavlo::ui
