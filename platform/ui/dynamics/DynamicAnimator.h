#pragma once

#include "platform/base/Event.h"
#include "platform/ui/Geometry.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace tavlo::ui {

class DynamicBehavior;
class DynamicItem;
class View;

// Runs dynamic behaviours: each frame of the main run loop it integrates the centres of the
// behaviours' items in fixed steps (so a clock that tests step gives the same motion every
// time), and pauses once everything has come to rest. Main thread only.
class DynamicAnimator {
public:
    // Moves views inside `referenceView`.
    explicit DynamicAnimator(std::weak_ptr<View> referenceView);
    // Moves a layout's attributes; `invalidateLayout` runs after each step so the layout redraws.
    explicit DynamicAnimator(std::function<void()> invalidateLayout);
    ~DynamicAnimator();
    DynamicAnimator(const DynamicAnimator&) = delete;
    DynamicAnimator& operator=(const DynamicAnimator&) = delete;

    void addBehavior(std::shared_ptr<DynamicBehavior> behavior);
    void removeBehavior(const DynamicBehavior* behavior);
    void removeAllBehaviors();
    const std::vector<std::shared_ptr<DynamicBehavior>>& behaviors() const { return behaviors_; }
    // The items whose frames meet `rect`.
    std::vector<std::shared_ptr<DynamicItem>> itemsInRect(Rect rect) const;
    // The item was moved from outside: start from where it is now, and wake up.
    void updateItemUsingCurrentState(const DynamicItem& item);

    bool isRunning() const { return frameCallback_ != 0; }
    // Seconds of simulation since the animator last started running.
    double elapsedTime() const { return elapsed_; }
    // Steps taken since creation, for tests that bound how long settling takes.
    std::size_t stepCount() const { return steps_; }

    base::Event<> willResume;
    base::Event<> didPause;

    // A position closer than this to its resting place, moving slower than the speed below,
    // counts as at rest.
    static constexpr double kRestDistance = 0.5;
    static constexpr double kRestSpeed = 1.0;
    static constexpr double kStep = 1.0 / 120;

private:
    void resume();
    void pause();
    void frame(double now);
    bool step();
    std::weak_ptr<View> referenceView_;
    std::function<void()> invalidateLayout_;
    std::vector<std::shared_ptr<DynamicBehavior>> behaviors_;
    std::map<const DynamicItem*, Point> velocities_;
    int frameCallback_ = 0;
    double lastFrame_ = -1;
    double pending_ = 0;
    double elapsed_ = 0;
    std::size_t steps_ = 0;
};

} // namespace tavlo::ui
