#pragma once

#include "platform/ui/Geometry.h"

#include <memory>
#include <string>

namespace tavlo::ui {
class AttachmentBehavior;
class DynamicAnimator;
class Image;
class View;
class ViewController;
} // namespace tavlo::ui

namespace tavlo::kit {

// Small view operations the kit and the screens share.
class ViewUtilities {
public:
    static constexpr double kMeasuringFontSize = 15;

    // The height `text` needs in the size-15 system font when wrapped to `width`; 0 for no text.
    static double HeightForText(const std::string& text, double width);
    // Whether the controller (or the navigation or tab controller holding it) was presented
    // modally rather than pushed or shown as a root.
    static bool IsPresentedModally(const ui::ViewController& controller);
    // The view and its subviews drawn into an image of the view's bounds size.
    static std::shared_ptr<ui::Image> Snapshot(ui::View& view, double scale = 1);
    static ui::Point FloorPoint(ui::Point point);
    // Gives the attachment its spring and lets the animator run it; no attachment, nothing.
    static void AttachWithSpring(ui::DynamicAnimator& animator,
                                 const std::shared_ptr<ui::AttachmentBehavior>& attachment,
                                 double damping, double frequency);
};

} // namespace tavlo::kit
