/*
 * Turns drags, track clicks and keys into a float kept between minimum_ and maximum_, and draws
 * the track and thumb. Touches go through trackTo and keys go straight to userChanged, which
 * decides whether to notify now or when the drag ends. trackTo inverts the geometry of
 * thumbRectForBounds, so a change to one must be matched in the other.
 */
#include "platform/ui/controls/Slider.h"

#include "platform/ui/controls/ControlDrawing.h"

#include <algorithm>

namespace tavlo::ui {

namespace {
constexpr double kThumbRadius = 14;
// An arrow key moves the value by a twentieth of the range, so 0.05 for a range of 0 to 1.
constexpr int kKeySteps = 20;
} // namespace

Slider::Slider()
{
    setBackgroundColor(std::nullopt);
}

void Slider::setValue(float value)
{
    value = std::clamp(value, minimum_, maximum_);
    if (value == value_)
        return;
    value_ = value;
    setNeedsDisplay();
}

void Slider::setMinimumValue(float value)
{
    minimum_ = value;
    // Pushing the other limit along keeps minimum_ <= maximum_, which std::clamp requires. For a
    // range of 0 to 1, a new minimum of 5 makes it 5 to 5 and moves the value to 5.
    maximum_ = std::max(maximum_, value);
    setValue(value_);
    // Needed even when setValue changed nothing, because the thumb's position depends on the range
    // as well as the value.
    setNeedsDisplay();
}

void Slider::setMaximumValue(float value)
{
    maximum_ = value;
    minimum_ = std::min(minimum_, value);
    setValue(value_);
    setNeedsDisplay();
}

void Slider::setMinimumTrackTintColor(std::optional<Color> color)
{
    minimumTint_ = color;
    setNeedsDisplay();
}

void Slider::setMaximumTrackTintColor(std::optional<Color> color)
{
    maximumTint_ = color;
    setNeedsDisplay();
}

void Slider::setThumbTintColor(std::optional<Color> color)
{
    thumbTint_ = color;
    setNeedsDisplay();
}

Rect Slider::trackRectForBounds(Rect b) const
{
    return {b.minX() + 2, b.midY() - 2, std::max(0.0, b.width() - 4), 4};
}

Rect Slider::thumbRectForBounds(Rect, Rect track, float value) const
{
    // An empty range puts the thumb at the left end instead of dividing by zero.
    const double span = maximum_ > minimum_ ? (value - minimum_) / (maximum_ - minimum_) : 0;
    const double travel = std::max(0.0, track.width() - 2 * kThumbRadius);
    // The thumb's centre stays a radius away from both track ends. For bounds 200 wide the track
    // runs from 2 to 198 and travel is 168, so the middle value puts the centre at 2 + 14 + 84 =
    // 100.
    const double x = track.minX() + kThumbRadius + span * travel;
    return {x - kThumbRadius, track.midY() - kThumbRadius, 2 * kThumbRadius, 2 * kThumbRadius};
}

void Slider::userChanged(float value)
{
    value = std::clamp(value, minimum_, maximum_);
    if (value == value_)
        return;
    value_ = value;
    setNeedsDisplay();
    // Key changes happen outside tracking, so they are reported at once even when the slider is
    // not continuous. Otherwise the drag only leaves a mark for touchesEnded.
    if (continuous_ || !isTracking()) {
        sendActions(ControlEvent::ValueChanged);
        valueChanged.Raise(value_);
    } else {
        changedWhileTracking_ = true;
    }
}

void Slider::trackTo(Point p)
{
    const Rect track = trackRectForBounds(bounds());
    // At least 1, so a slider no wider than its thumb does not divide by zero.
    const double travel = std::max(1.0, track.width() - 2 * kThumbRadius);
    // Subtracting grabOffset_ turns the pointer's position into the thumb's centre. On the
    // 200-wide slider a centre at 100 gives (100 - 2 - 14) / 168 = 0.5.
    const double span = (p.x - grabOffset_ - track.minX() - kThumbRadius) / travel;
    userChanged(float(minimum_ + std::clamp(span, 0.0, 1.0) * (maximum_ - minimum_)));
}

void Slider::touchesBegan(const std::vector<Touch*>& touches)
{
    Control::touchesBegan(touches);
    if (!isTracking())
        return;
    const Point p = touches.front()->locationInView(this);
    // The grab area is 4 larger than the thumb on each side. Pressing at 104 with the centre at
    // 100 stores an offset of 4, so the trackTo below does not make the thumb jump.
    const Rect thumb = thumbRectForBounds(bounds(), trackRectForBounds(bounds()), value_);
    // Grabbing the thumb keeps it under the pointer; clicking the track jumps there.
    grabOffset_ = thumb.insetBy(-4, -4).contains(p) ? p.x - thumb.midX() : 0;
    changedWhileTracking_ = false;
    trackTo(p);
}

void Slider::touchesMoved(const std::vector<Touch*>& touches)
{
    Control::touchesMoved(touches);
    if (isTracking())
        trackTo(touches.front()->locationInView(this));
}

void Slider::touchesEnded(const std::vector<Touch*>& touches)
{
    Control::touchesEnded(touches);
    // Sends the single report that a non-continuous slider held back; a continuous one has already
    // reported each change.
    if (changedWhileTracking_) {
        changedWhileTracking_ = false;
        sendActions(ControlEvent::ValueChanged);
        valueChanged.Raise(value_);
    }
}

void Slider::touchesCancelled(const std::vector<Touch*>& touches)
{
    Control::touchesCancelled(touches);
    // A cancelled drag drops the pending report, so a later touchesEnded cannot send it.
    changedWhileTracking_ = false;
}

bool Slider::keyDown(const KeyEvent& event)
{
    if (!event.pressed || !isEnabled())
        return false;
    const float step = (maximum_ - minimum_) / kKeySteps;
    if (event.key == "Left" || event.key == "Down")
        userChanged(value_ - step);
    else if (event.key == "Right" || event.key == "Up")
        userChanged(value_ + step);
    else if (event.key == "Home")
        userChanged(minimum_);
    else if (event.key == "End")
        userChanged(maximum_);
    else
        return false;
    return true;
}

void Slider::drawRect(cairo_t* cr, Rect)
{
    const Rect track = trackRectForBounds(bounds());
    const Rect thumb = thumbRectForBounds(bounds(), track, value_);
    const double alpha = isEnabled() ? 1 : 0.5;
    const Color minColor = minimumTint_.value_or(tintColor());
    const Color maxColor = maximumTint_.value_or(Color::rgba8(120, 120, 128, 51));
    if (track.height() > 0) {
        const double radius = track.height() / 2;
        FillRoundedRect(cr, track, radius, maxColor.withAlphaComponent(maxColor.alpha * alpha));
        Rect filled = track;
        // The filled part ends under the thumb's centre, where the thumb drawn last covers its
        // rounded end.
        filled.size.width = std::max(0.0, thumb.midX() - track.minX());
        FillRoundedRect(cr, filled, radius, minColor.withAlphaComponent(minColor.alpha * alpha));
    }
    DrawThumb(cr, {thumb.midX(), thumb.midY()}, kThumbRadius, thumbTint_.value_or(Color::white()));
}

} // namespace tavlo::ui
