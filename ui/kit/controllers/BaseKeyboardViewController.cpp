/*
 * Turns keyboard notifications into one animated callback for the subclass. Loading the view
 * subscribes to will-show and will-hide; both handlers build a notification and pass it to
 * KeyboardWillChange, which measures the extent and runs KeyboardVisibilityChanged inside an
 * animation.
 */
#include "ui/kit/controllers/BaseKeyboardViewController.h"

#include "platform/ui/View.h"
#include "platform/ui/text/KeyboardNotifications.h"

namespace tavlo::kit {

double BaseKeyboardViewController::KeyboardExtent(const KeyboardNotification& notification)
{
    const auto& frame = notification.visibility == KeyboardVisibility::Shown
                            ? notification.endFrame
                            : notification.beginFrame;
    return frame.size.height;
}

void BaseKeyboardViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    // The braces below fill four of the five fields, so curve keeps its default, CurveEaseInOut.
    const auto forward = [this](KeyboardVisibility visibility) {
        return [this, visibility](ui::KeyboardInfo info) {
            KeyboardWillChange(
                {visibility, info.frameBegin, info.frameEnd, info.animationDuration});
        };
    };
    // The subscriptions are owned by this controller, so they end with it.
    willShow_ = ui::KeyboardNotifications::willShow().Subscribe(forward(KeyboardVisibility::Shown));
    willHide_ =
        ui::KeyboardNotifications::willHide().Subscribe(forward(KeyboardVisibility::Hidden));
}

void BaseKeyboardViewController::KeyboardWillChange(const KeyboardNotification& notification)
{
    if (!isViewLoaded())
        return;
    // Visibility and extent are copied out, so the animation block holds no reference to the
    // notification.
    const auto visibility = notification.visibility;
    const double extent = KeyboardExtent(notification);
    // Starting from the current state lets a hide that interrupts a show continue from where the
    // views are, without a jump.
    ui::View::animate(
        notification.duration, 0, notification.curve | ui::AnimationOptions::BeginFromCurrentState,
        [this, visibility, extent] { KeyboardVisibilityChanged(visibility, extent); });
}

} // namespace tavlo::kit
