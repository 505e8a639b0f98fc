/*
 * Turns property changes made inside an animation block into timed tracks and plays them on the
 * views' presentation state. animate opens a context and runs the block; propertyChanged then
 * records a track for that context, or applies the value at once when none is open. tick advances
 * the tracks against the same clock that stamped their start. Tracks from one block share a
 * counted group, and its completion is queued when the count reaches zero and runs from tick.
 */
#include "platform/ui/Animator.h"

#include "platform/ui/RunLoop.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>

namespace tavlo::ui {

namespace {

// y of the cubic Bezier (0,0) (x1,y1) (x2,y2) (1,1) where its x equals t.
double CubicBezier(double x1, double y1, double x2, double y2, double t)
{
    // The end points are fixed at 0 and 1, so the first Bezier term vanishes and the last is s
    // cubed.
    auto coord = [](double a, double b, double s) {
        const double u = 1 - s;
        return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
    };
    // Bisection finds the parameter whose x is t, narrowing the range to 2^-40. It relies on x
    // rising with s, which holds while x1 and x2 lie in [0, 1].
    double lo = 0, hi = 1, s = t;
    for (int i = 0; i < 40; ++i) {
        s = (lo + hi) / 2;
        if (coord(x1, x2, s) < t)
            lo = s;
        else
            hi = s;
    }
    return coord(y1, y2, s);
}

double Spring(const SpringTiming& spring, double duration, double t)
{
    // A damped oscillator from 0 to 1 whose envelope decays to 1/1000 over the duration.
    const double zeta = std::clamp(spring.dampingRatio, 0.01, 1.0);
    const double time = t * duration;
    // Makes zeta * omega * duration equal ln(1000), so weaker damping gives a faster oscillation
    // rather than a longer one. The floor on duration avoids dividing by zero.
    const double omega = std::log(1000.0) / (zeta * std::max(duration, 1e-6));
    const double v0 = spring.initialVelocity;
    // Critical damping needs its own formula because omegaD would be 0 and is a divisor below. In
    // both forms v0 is the slope at time 0.
    if (zeta >= 1.0)
        return 1 - std::exp(-omega * time) * (1 + (omega - v0) * time);
    const double omegaD = omega * std::sqrt(1 - zeta * zeta);
    return 1 -
           std::exp(-zeta * omega * time) *
               (std::cos(omegaD * time) + (zeta * omega - v0) / omegaD * std::sin(omegaD * time));
}

// Both values must hold the same alternative, otherwise std::get throws. A spring can push p past
// 1, and mix then extrapolates: 10 to 20 at p = 1.1 gives 21.
AnimatedValue Interpolate(const AnimatedValue& from, const AnimatedValue& to, double p)
{
    auto mix = [p](double a, double b) { return a + (b - a) * p; };
    if (auto* a = std::get_if<double>(&from))
        return mix(*a, std::get<double>(to));
    if (auto* a = std::get_if<Rect>(&from)) {
        const Rect& b = std::get<Rect>(to);
        return Rect{mix(a->origin.x, b.origin.x), mix(a->origin.y, b.origin.y),
                    mix(a->size.width, b.size.width), mix(a->size.height, b.size.height)};
    }
    if (auto* a = std::get_if<Point>(&from)) {
        const Point& b = std::get<Point>(to);
        return Point{mix(a->x, b.x), mix(a->y, b.y)};
    }
    if (auto* a = std::get_if<AffineTransform>(&from)) {
        const auto& b = std::get<AffineTransform>(to);
        // Blends entry by entry: identity to a scale of 3 is a scale of 2 at p = 0.5.
        return AffineTransform{mix(a->a, b.a), mix(a->b, b.b),   mix(a->c, b.c),
                               mix(a->d, b.d), mix(a->tx, b.tx), mix(a->ty, b.ty)};
    }
    return std::get<Color>(from).lerp(std::get<Color>(to), p);
}

} // namespace

double TimingCurveProgress(AnimationOptions options, const std::optional<SpringTiming>& spring,
                           double duration, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    // A spring overrides the curve options. Its formula only comes close to 1 at the end, so the
    // final value is forced to be exact.
    if (spring)
        return t >= 1 ? 1.0 : Spring(*spring, duration, t);
    switch (unsigned(options) & (3u << 16)) {
    case unsigned(AnimationOptions::CurveLinear):
        return t;
    case unsigned(AnimationOptions::CurveEaseIn):
        return CubicBezier(0.42, 0, 1, 1, t);
    case unsigned(AnimationOptions::CurveEaseOut):
        return CubicBezier(0, 0, 0.58, 1, t);
    default:
        return CubicBezier(0.42, 0, 0.58, 1, t);
    }
}

Animator& Animator::shared()
{
    static Animator animator;
    return animator;
}

void Animator::resetForTesting()
{
    // Queued completions are dropped without being called, and views keep their current
    // presentation values.
    tracks_.clear();
    pendingCompletions_.clear();
    contexts_.clear();
    suppress_ = 0;
}

void Animator::animate(double duration, double delay, AnimationOptions options,
                       std::optional<SpringTiming> spring, const std::function<void()>& animations,
                       std::function<void(bool)> completion)
{
    auto group = std::make_shared<Group>();
    group->completion = std::move(completion);
    // Contexts form a stack, so a nested animate call governs only the changes made inside its own
    // block. Negative delays and durations count as zero.
    contexts_.push_back(Context{RunLoop::main().now() + std::max(0.0, delay),
                                std::max(0.0, duration), options, spring, group});
    try {
        if (animations)
            animations();
    } catch (...) {
        // Without this pop, later changes outside any block would still be animated with this
        // context.
        contexts_.pop_back();
        throw;
    }
    contexts_.pop_back();
    // A block that changed nothing has no track to end its group, so the group is queued here; the
    // completion still waits for the next tick.
    if (group->remaining == 0)
        pendingCompletions_.push_back(group);
}

void Animator::performWithoutAnimation(const std::function<void()>& actions)
{
    // A counter rather than a flag, so an inner call that returns does not re-enable animation for
    // the outer one.
    ++suppress_;
    try {
        actions();
    } catch (...) {
        --suppress_;
        throw;
    }
    --suppress_;
}

void Animator::propertyChanged(View& view, AnimatedProperty property, AnimatedValue from,
                               AnimatedValue to)
{
    auto existing = std::find_if(tracks_.begin(), tracks_.end(), [&](const Track& t) {
        return t.key == &view && t.property == property;
    });
    // A view has at most one track per property. The replaced one ends as unfinished, even if the
    // new change is not animated.
    if (existing != tracks_.end()) {
        Track old = std::move(*existing);
        tracks_.erase(existing);
        endTrack(old, false);
    }
    auto weak = view.weak_from_this();
    // An expired pointer here means no shared_ptr owns the view, so a track could not reach it
    // later.
    if (contexts_.empty() || suppress_ > 0 || weak.expired()) {
        apply(view, property, to);
        return;
    }
    const Context& context = contexts_.back();
    ++context.group->remaining;
    tracks_.push_back(Track{weak, &view, property, std::move(from), std::move(to), context});
}

void Animator::removeAllAnimations(View& view)
{
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        if (it->key == &view) {
            Track old = std::move(*it);
            it = tracks_.erase(it);
            // Removal jumps to the end value instead of freezing midway.
            if (auto v = old.view.lock())
                apply(*v, old.property, old.to);
            endTrack(old, false);
        } else {
            ++it;
        }
    }
}

bool Animator::isAnimating(const View& view, AnimatedProperty property) const
{
    return std::any_of(tracks_.begin(), tracks_.end(),
                       [&](const Track& t) { return t.key == &view && t.property == property; });
}

void Animator::apply(View& view, AnimatedProperty property, const AnimatedValue& value)
{
    auto& p = view.presentationForAnimation();
    // Copied before the switch because p refers to live state, and the view is told the area it
    // covered before the change.
    const Rect before = p.frame;
    const AffineTransform beforeTransform = p.transform;
    switch (property) {
    case AnimatedProperty::Frame:
        p.frame = std::get<Rect>(value);
        break;
    case AnimatedProperty::BoundsOrigin:
        p.boundsOrigin = std::get<Point>(value);
        break;
    case AnimatedProperty::Alpha:
        p.alpha = std::get<double>(value);
        break;
    case AnimatedProperty::Transform:
        p.transform = std::get<AffineTransform>(value);
        break;
    case AnimatedProperty::BackgroundColor:
        p.backgroundColor = std::get<Color>(value);
        break;
    }
    view.presentationChanged(beforeTransform.apply(before));
}

void Animator::endTrack(Track& track, bool finished)
{
    auto& group = track.context.group;
    // One interrupted track marks the whole group unfinished, and later tracks that finish
    // normally do not reset it.
    if (!finished)
        group->finished = false;
    if (--group->remaining == 0)
        pendingCompletions_.push_back(group);
}

void Animator::tick(double now)
{
    // Working on a moved-out list keeps the loop valid if a view callback adds tracks; those still
    // running are pushed back.
    auto tracks = std::move(tracks_);
    tracks_.clear();
    std::vector<Track> ended;
    for (auto& track : tracks) {
        auto view = track.view.lock();
        if (!view) {
            ended.push_back(std::move(track));
            continue;
        }
        const Context& c = track.context;
        // During the delay nothing is written to the view.
        if (now < c.start) {
            tracks_.push_back(std::move(track));
            continue;
        }
        double t = c.duration > 0 ? (now - c.start) / c.duration : 1.0;
        const bool repeat = HasOption(c.options, AnimationOptions::Repeat);
        if (repeat || t < 1) {
            if (repeat) {
                // Keeps the fraction of the current cycle and mirrors odd cycles when
                // autoreversing: 2.25 gives 0.25, while 1.25 gives 0.75. A repeating track never
                // ends by time alone.
                const double cycle = std::floor(t);
                t -= cycle;
                if (HasOption(c.options, AnimationOptions::Autoreverse) && int(cycle) % 2 == 1)
                    t = 1 - t;
            }
            const double p = TimingCurveProgress(c.options, c.spring, c.duration, t);
            apply(*view, track.property, Interpolate(track.from, track.to, p));
            tracks_.push_back(std::move(track));
        } else {
            // Writes the exact target, since the last tick rarely lands on t = 1.
            apply(*view, track.property, track.to);
            ended.push_back(std::move(track));
        }
    }
    // A track whose view has died counts as unfinished.
    for (auto& track : ended)
        endTrack(track, !track.view.expired());
    // The queue is emptied before any callback runs, so a group queued by a completion waits for
    // the next tick.
    auto completions = std::move(pendingCompletions_);
    pendingCompletions_.clear();
    for (auto& group : completions)
        finishGroup(group);
}

void Animator::finishGroup(const std::shared_ptr<Group>& group)
{
    if (group->completion) {
        // Taken out of the group before the call, so it runs at most once. A moved-from
        // std::function is unspecified, hence the explicit null.
        auto completion = std::move(group->completion);
        group->completion = nullptr;
        completion(group->finished);
    }
}

} // namespace tavlo::ui
