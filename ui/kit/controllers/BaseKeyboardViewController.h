#pragma once

#include "platform/base/Subscription.h"
#include "platform/ui/controllers/ViewController.h"
#include "ui/kit/controllers/KeyboardNotification.h"

namespace tavlo::kit {

// A screen that moves its content out of the keyboard's way: the subclass hears how far the
// keyboard reaches into the screen, inside the keyboard's own animation.
class BaseKeyboardViewController : public ui::ViewController {
public:
    // The keyboard's extent into the screen: the height of the frame it ends at when showing,
    // of the frame it starts from when hiding. The keyboard always rises from the bottom edge,
    // so its height is the extent in either orientation.
    static double KeyboardExtent(const KeyboardNotification& notification);

    // Called by the host for each keyboard notification; ignored until the view is loaded.
    void KeyboardWillChange(const KeyboardNotification& notification);

    // Subscribes to the window's keyboard will-show and will-hide notifications; a subclass
    // that overrides it calls this first.
    void viewDidLoad() override;

protected:
    // Whatever the subclass changes here animates with the keyboard.
    virtual void KeyboardVisibilityChanged(KeyboardVisibility visibility, double extent) = 0;

private:
    base::Subscription willShow_;
    base::Subscription willHide_;
};

} // namespace tavlo::kit
