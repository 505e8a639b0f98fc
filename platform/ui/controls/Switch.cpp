/*
 * Holds an on/off state and draws it as a fixed-size track with a thumb at one end. Taps and keys
 * meet in userToggle, which flips the state, then notifies; setOn changes it silently.
 */
#include "platform/ui/controls/Switch.h"

#include "platform/ui/controls/ControlDrawing.h"

namespace tavlo::ui {

Switch::Switch()
{
    setFrame({frame().origin, {51, 31}});
}

void Switch::setOn(bool on, Animated)
{
    if (on == on_)
        return;
    on_ = on;
    setNeedsDisplay();
}

void Switch::setOnTintColor(std::optional<Color> color)
{
    onTint_ = color;
    setNeedsDisplay();
}

void Switch::userToggle()
{
    // Flipped before the notifications so that handlers reading isOn see the new state.
    on_ = !on_;
    setNeedsDisplay();
    sendActions(ControlEvent::ValueChanged);
    toggled.Raise(on_);
}

void Switch::touchesEnded(const std::vector<Touch*>& touches)
{
    // Both are read before the base handler, which may reset them. The highlight stands for the
    // finger still being on the switch, so sliding off before release does not toggle.
    const bool wasTracking = isTracking();
    const bool inside = isHighlighted();
    Control::touchesEnded(touches);
    if (wasTracking && inside)
        userToggle();
}

bool Switch::keyDown(const KeyEvent& event)
{
    if (!event.pressed || !isEnabled() || (event.key != "Space" && event.key != "Return"))
        return false;
    userToggle();
    return true;
}

void Switch::drawRect(cairo_t* cr, Rect)
{
    const Rect track{bounds().midX() - 25.5, bounds().midY() - 15.5, 51, 31};
    const double alpha = isEnabled() ? 1 : 0.5;
    const Color on = onTint_.value_or(Color::systemGreen());
    const Color off = Color::rgba8(120, 120, 128, 41);
    // Alpha is multiplied, not replaced, so the translucent off colour stays translucent and a
    // disabled switch halves it.
    FillRoundedRect(cr, track, 15.5,
                    (on_ ? on : off).withAlphaComponent(alpha * (on_ ? on.alpha : off.alpha)));
    // Half the track's height from either end: in a 51-wide track the centre is at 15.5 when off
    // and 35.5 when on. The 13.5 radius leaves a rim of 2.
    const double x = on_ ? track.maxX() - 15.5 : track.minX() + 15.5;
    DrawThumb(cr, {x, track.midY()}, 13.5, Color::white());
}

} // namespace tavlo::ui
