/*
 * Shows a detail in a collapsed split view by pushing it onto the navigation stack that the
 * primary column is or belongs to. The result tells the split view whether the detail was handled:
 * false means nothing was changed.
 */
#include "app/shell/presenters/SplitDetailDelegate.h"

#include "platform/ui/controllers/NavigationController.h"

namespace tavlo::shell {

bool SplitDetailDelegate::showDetailViewController(
    ui::SplitViewController& split, const std::shared_ptr<ui::ViewController>& detail)
{
    if (!split.isCollapsed())
        return false;
    auto* primary = split.primaryViewController();
    if (!primary)
        return false;
    auto* navigation = dynamic_cast<ui::NavigationController*>(primary);
    if (!navigation)
        navigation = primary->navigationController();
    if (!navigation)
        return false;
    auto screen = detail;
    if (auto* given = dynamic_cast<ui::NavigationController*>(detail.get())) {
        // The screen is taken out of the given stack before the push, so that it does not belong
        // to two stacks at once.
        if (!given->viewControllers().empty())
            screen = given->takeViewControllers().back();
    }
    navigation->pushViewController(screen, true);
    return true;
}

} // namespace tavlo::shell
