#pragma once

#include "platform/ui/AffineTransform.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace tavlo::ui {

class View;

enum class AnimationOptions : unsigned {
    None = 0,
    AllowUserInteraction = 1 << 1,
    BeginFromCurrentState = 1 << 2,
    Repeat = 1 << 3,
    Autoreverse = 1 << 4,
    CurveEaseInOut = 0,
    CurveEaseIn = 1 << 16,
    CurveEaseOut = 2 << 16,
    CurveLinear = 3 << 16,
};
constexpr AnimationOptions operator|(AnimationOptions a, AnimationOptions b)
{
    return AnimationOptions(unsigned(a) | unsigned(b));
}
constexpr bool HasOption(AnimationOptions set, AnimationOptions option)
{
    return (unsigned(set) & unsigned(option)) == unsigned(option);
}

enum class AnimatedProperty { Frame, BoundsOrigin, Alpha, Transform, BackgroundColor };
using AnimatedValue = std::variant<double, Rect, Point, AffineTransform, Color>;

struct SpringTiming {
    double dampingRatio = 1;
    // In distances per second: 1 means the whole change per second.
    double initialVelocity = 0;
};

// Progress 0...1 of a timing at `t` (0...1 of the duration); springs may overshoot.
double TimingCurveProgress(AnimationOptions options, const std::optional<SpringTiming>& spring,
                           double duration, double t);

// Runs property animations of views on the main run loop's clock. View setters report changes
// here; inside an animate block they become animations from the on-screen value, outside they
// cancel any animation of that property.
class Animator {
public:
    static Animator& shared();

    void animate(double duration, double delay, AnimationOptions options,
                 std::optional<SpringTiming> spring, const std::function<void()>& animations,
                 std::function<void(bool finished)> completion);
    void performWithoutAnimation(const std::function<void()>& actions);
    void propertyChanged(View& view, AnimatedProperty property, AnimatedValue from,
                         AnimatedValue to);
    void removeAllAnimations(View& view);
    bool isAnimating(const View& view, AnimatedProperty property) const;

    void tick(double now);
    bool hasRunningAnimations() const { return !tracks_.empty() || !pendingCompletions_.empty(); }
    void resetForTesting();

private:
    struct Group {
        std::function<void(bool)> completion;
        int remaining = 0;
        bool finished = true;
    };
    struct Context {
        double start;
        double duration;
        AnimationOptions options;
        std::optional<SpringTiming> spring;
        std::shared_ptr<Group> group;
    };
    struct Track {
        std::weak_ptr<View> view;
        const View* key;
        AnimatedProperty property;
        AnimatedValue from;
        AnimatedValue to;
        Context context;
    };

    void apply(View& view, AnimatedProperty property, const AnimatedValue& value);
    void endTrack(Track& track, bool finished);
    void finishGroup(const std::shared_ptr<Group>& group);

    std::vector<Context> contexts_;
    int suppress_ = 0;
    std::vector<Track> tracks_;
    std::vector<std::shared_ptr<Group>> pendingCompletions_;
};

} // namespace tavlo::ui
