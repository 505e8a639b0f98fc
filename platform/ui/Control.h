/*
 * Declares the base for views that respond to a touch with actions. Actions are registered for an
 * event and identified by token, while the enabled, selected and highlighted flags combine into
 * one ControlState. Subclasses override stateDidChange() to update their looks and inherit the
 * touch tracking.
 */
#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <vector>

namespace tavlo::ui {

// Each event is its own bit and sendActions() matches by overlap, so an entry registered with a
// combined mask runs for each of its events.
enum class ControlEvent : unsigned {
    TouchDown = 1 << 0,
    TouchDragInside = 1 << 2,
    TouchDragOutside = 1 << 3,
    TouchUpInside = 1 << 6,
    TouchUpOutside = 1 << 7,
    TouchCancel = 1 << 8,
    ValueChanged = 1 << 12,
    PrimaryActionTriggered = 1 << 13,
    EditingDidBegin = 1 << 16,
    EditingChanged = 1 << 17,
    EditingDidEnd = 1 << 18,
    EditingDidEndOnExit = 1 << 19,
};

// Flags that can combine: a disabled, selected control reports 2 | 4 = 6.
enum class ControlState : unsigned { Normal = 0, Highlighted = 1, Disabled = 2, Selected = 4 };

// A view that tracks a touch and sends actions for control events.
class Control : public View {
public:
    using Action = std::function<void(Control&)>;
    Control();

    // Answers a token for removeAction.
    int addAction(ControlEvent event, Action action);
    // An unknown or already removed token does nothing.
    void removeAction(int token);
    void sendActions(ControlEvent event);

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    bool isTracking() const { return tracking_; }
    ControlState state() const;
    // Called after the flags have changed. An override replaces this redraw request, so it has to
    // ask for its own.
    virtual void stateDidChange() { setNeedsDisplay(); }

    void touchesBegan(const std::vector<Touch*>& touches) override;
    void touchesMoved(const std::vector<Touch*>& touches) override;
    void touchesEnded(const std::vector<Touch*>& touches) override;
    void touchesCancelled(const std::vector<Touch*>& touches) override;

    // Touches that stray this far outside still count as inside, as fingers are broad.
    static constexpr double kTrackingSlop = 70;

private:
    bool insideForTracking(const Touch& t) const;
    struct Entry {
        int token;
        ControlEvent event;
        Action action;
    };
    std::vector<Entry> actions_;
    // Only counts up, so a removed action's token is not handed out again.
    int nextToken_ = 1;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
};

} // namespace tavlo::ui
