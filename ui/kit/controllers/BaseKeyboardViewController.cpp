#include "ui/kit/controllers/BaseKeyboardViewController.h"

#include "platform/ui/View.h"

namespace tavlo::kit {

double BaseKeyboardViewController::KeyboardExtent(const KeyboardNotification& notification)
{
    const auto& frame = notification.visibility == KeyboardVisibility::Shown
                            ? notification.endFrame
                            : notification.beginFrame;
    return frame.size.height;
}

void BaseKeyboardViewController::KeyboardWillChange(const KeyboardNotification& notification)
{
    if (!isViewLoaded())
        return;
    const auto visibility = notification.visibility;
    const double extent = KeyboardExtent(notification);
    ui::View::animate(
        notification.duration, 0, notification.curve | ui::AnimationOptions::BeginFromCurrentState,
        [this, visibility, extent] { KeyboardVisibilityChanged(visibility, extent); });
}

} // namespace tavlo::kit
