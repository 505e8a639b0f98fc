/*
 * Turns touches on a view into highlight changes and control events. A touch that begins on an
 * enabled control starts tracking; moves, the end and cancellation are ignored unless tracking is
 * on. The flag setters call stateDidChange() only on a real change, so repeated moves cause no
 * repeated work. sendActions() delivers each event to the matching entries in the order they were
 * added.
 */
#include "platform/ui/Control.h"

#include <algorithm>

namespace tavlo::ui {

Control::Control() = default;

int Control::addAction(ControlEvent event, Action action)
{
    const int token = nextToken_++;
    actions_.push_back({token, event, std::move(action)});
    return token;
}

void Control::removeAction(int token)
{
    std::erase_if(actions_, [token](const Entry& e) { return e.token == token; });
}

void Control::sendActions(ControlEvent event)
{
    // Holds a shared reference so that an action may drop the last outside one while the loop
    // runs.
    auto keep = weak_from_this().lock();
    // Iterating over a copy lets actions add or remove entries. One removed during the loop still
    // runs this time, and one added waits for the next send.
    auto actions = actions_;
    for (auto& e : actions)
        if ((unsigned(e.event) & unsigned(event)) != 0 && e.action)
            e.action(*this);
}

void Control::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    // Written directly, not through setHighlighted(), so that disabling reports a single state
    // change.
    if (!enabled)
        highlighted_ = false;
    stateDidChange();
}

void Control::setSelected(bool selected)
{
    if (selected == selected_)
        return;
    selected_ = selected;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted)
{
    if (highlighted == highlighted_)
        return;
    highlighted_ = highlighted;
    stateDidChange();
}

ControlState Control::state() const
{
    unsigned s = 0;
    if (highlighted_)
        s |= unsigned(ControlState::Highlighted);
    if (!enabled_)
        s |= unsigned(ControlState::Disabled);
    if (selected_)
        s |= unsigned(ControlState::Selected);
    return ControlState(s);
}

bool Control::insideForTracking(const Touch& t) const
{
    // Negative insets grow the bounds: a control 44 wide with its origin at 0 accepts x from -70
    // up to, but not including, 114.
    return bounds().insetBy(-kTrackingSlop, -kTrackingSlop).contains(t.locationInView(this));
}

void Control::touchesBegan(const std::vector<Touch*>& touches)
{
    if (!enabled_ || touches.empty())
        return;
    tracking_ = true;
    setHighlighted(true);
    sendActions(ControlEvent::TouchDown);
}

void Control::touchesMoved(const std::vector<Touch*>& touches)
{
    if (!tracking_ || touches.empty())
        return;
    const bool inside = insideForTracking(*touches.front());
    setHighlighted(inside);
    sendActions(inside ? ControlEvent::TouchDragInside : ControlEvent::TouchDragOutside);
}

void Control::touchesEnded(const std::vector<Touch*>& touches)
{
    if (!tracking_ || touches.empty())
        return;
    // Tracking and highlight are cleared before any action runs, so actions see the control at
    // rest.
    tracking_ = false;
    const bool inside = insideForTracking(*touches.front());
    setHighlighted(false);
    if (inside) {
        sendActions(ControlEvent::TouchUpInside);
        sendActions(ControlEvent::PrimaryActionTriggered);
    } else {
        sendActions(ControlEvent::TouchUpOutside);
    }
}

void Control::touchesCancelled(const std::vector<Touch*>&)
{
    if (!tracking_)
        return;
    tracking_ = false;
    setHighlighted(false);
    sendActions(ControlEvent::TouchCancel);
}

} // namespace tavlo::ui
