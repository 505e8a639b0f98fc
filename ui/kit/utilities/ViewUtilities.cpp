/*
 * Stateless helpers for measuring text, asking how a controller came on screen, drawing a view to
 * an image, rounding points and adding spring attachments. Each works only on its arguments, so no
 * call depends on an earlier one.
 */
#include "ui/kit/utilities/ViewUtilities.h"

#include "platform/render/Renderer.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/View.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/TabBarController.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/dynamics/AttachmentBehavior.h"
#include "platform/ui/dynamics/DynamicAnimator.h"

#include <cmath>
#include <limits>

namespace tavlo::kit {

double ViewUtilities::HeightForText(const std::string& text, double width)
{
    if (text.empty())
        return 0;
    ui::TextParameters parameters;
    parameters.text = ui::AttributedString{text, {}};
    parameters.font = ui::Font::systemFont(kMeasuringFontSize);
    parameters.lineBreakMode = ui::LineBreakMode::ByWordWrapping;
    // Zero lifts the line limit, so the measured height covers every wrapped line.
    parameters.numberOfLines = 0;
    return ui::TextLayout::measure(parameters, width).height;
}

bool ViewUtilities::IsPresentedModally(const ui::ViewController& controller)
{
    // A presenter alone is not enough: it must be presenting this very controller. Otherwise the
    // check moves on to the navigation controller, under the same rule.
    if (auto* presenting = controller.presentingViewController();
        presenting && presenting->presentedViewController() == &controller)
        return true;
    if (auto* navigation = controller.navigationController()) {
        if (auto* presenting = navigation->presentingViewController();
            presenting && presenting->presentedViewController() == navigation)
            return true;
    }
    // Inside a tab controller the answer is true only when that controller's presenter is itself a
    // tab bar controller. A null presenter makes the cast null, hence false.
    if (auto* tabs = controller.tabBarController())
        return dynamic_cast<ui::TabBarController*>(tabs->presentingViewController()) != nullptr;
    return false;
}

std::shared_ptr<ui::Image> ViewUtilities::Snapshot(ui::View& view, double scale)
{
    return render::RenderToImage(view, scale);
}

ui::Point ViewUtilities::FloorPoint(ui::Point point)
{
    // Rounds toward negative infinity, not toward zero: (12.7, -0.5) becomes (12, -1).
    return {std::floor(point.x), std::floor(point.y)};
}

void ViewUtilities::AttachWithSpring(ui::DynamicAnimator& animator,
                                     const std::shared_ptr<ui::AttachmentBehavior>& attachment,
                                     double damping, double frequency)
{
    if (!attachment)
        return;
    // The spring is set before the animator takes the behavior, so it never runs with the earlier
    // values.
    attachment->setDamping(damping);
    attachment->setFrequency(frequency);
    animator.addBehavior(attachment);
}

} // namespace tavlo::kit
