/*
 * Shows a primary and a secondary screen side by side and folds them into one column at compact
 * width. A trait change triggers collapse(), which lets the delegate merge the secondary or moves
 * its screens onto the primary's navigation stack, and expand(), which splits that stack again at
 * the depth kept in primaryDepth_. attach() and detach() keep a child's parent link, view and
 * appearance calls in step. layoutChildViews() then derives the column frames from the display
 * mode.
 */
#include "platform/ui/controllers/SplitViewController.h"

#include "platform/ui/controllers/NavigationController.h"

#include <algorithm>

namespace tavlo::ui {

SplitViewController::SplitViewController()
{
    separator_ = std::make_shared<View>();
    separator_->setBackgroundColor(Color::rgba8(0, 0, 0, 40));
}

std::vector<std::shared_ptr<ViewController>> SplitViewController::viewControllers() const
{
    std::vector<std::shared_ptr<ViewController>> list;
    if (primary_)
        list.push_back(primary_);
    // While collapsed the secondary is detached, even if secondary_ still points to it.
    if (secondary_ && !collapsed_)
        list.push_back(secondary_);
    return list;
}

// The controller must not be null. Appearance calls are made only when the container is already on
// screen, and wrap the insertion of the view. If the container's view is not loaded yet,
// viewDidLoad() adds the child's view later.
void SplitViewController::attach(const std::shared_ptr<ViewController>& controller)
{
    addChildViewController(controller);
    controller->didMoveToParentViewController(this);
    const bool onScreen = appearanceState() == AppearanceState::Appeared;
    if (onScreen)
        controller->beginAppearanceTransition(true, false);
    if (isViewLoaded()) {
        view().addSubview(controller->viewPtr());
        view().setNeedsLayout();
    }
    if (onScreen)
        controller->endAppearanceTransition();
}

void SplitViewController::detach(const std::shared_ptr<ViewController>& controller)
{
    // Both must have appeared, so a child that was never shown gets no disappearance calls.
    const bool onScreen = appearanceState() == AppearanceState::Appeared &&
                          controller->appearanceState() == AppearanceState::Appeared;
    if (onScreen)
        controller->beginAppearanceTransition(false, false);
    if (controller->isViewLoaded())
        controller->view().removeFromSuperview();
    if (onScreen)
        controller->endAppearanceTransition();
    controller->willMoveToParentViewController(nullptr);
    controller->removeFromParentViewController();
}

void SplitViewController::setViewControllers(
    std::vector<std::shared_ptr<ViewController>> controllers)
{
    if (primary_)
        detach(primary_);
    // A collapsed secondary was detached earlier; the parent check keeps it from being detached
    // twice.
    if (secondary_ && secondary_->parentViewController() == this)
        detach(secondary_);
    primary_ = controllers.size() > 0 ? controllers[0] : nullptr;
    secondary_ = controllers.size() > 1 ? controllers[1] : nullptr;
    // Starts from the expanded state, since collapse() returns at once when the flag is already
    // set.
    collapsed_ = false;
    if (primary_)
        attach(primary_);
    if (secondary_)
        attach(secondary_);
    if (traitCollection().horizontalSizeClass == UserInterfaceSizeClass::Compact)
        collapse();
}

void SplitViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    view().addSubview(separator_);
    if (primary_)
        view().addSubview(primary_->viewPtr());
    if (secondary_ && !collapsed_)
        view().addSubview(secondary_->viewPtr());
}

void SplitViewController::setPreferredDisplayMode(SplitDisplayMode mode)
{
    // The delegate is told before the field changes, so displayMode() still answers the old mode
    // inside the call.
    if (auto d = delegate.lock())
        d->willChangeToDisplayMode(*this, mode);
    preferredMode_ = mode;
    if (isViewLoaded())
        view().setNeedsLayout();
}

SplitDisplayMode SplitViewController::displayMode() const
{
    // Only one column exists while collapsed, so this is answered whatever mode is preferred.
    if (collapsed_)
        return SplitDisplayMode::SecondaryOnly;
    return preferredMode_ == SplitDisplayMode::Automatic ? SplitDisplayMode::OneBesideSecondary
                                                         : preferredMode_;
}

void SplitViewController::setPreferredPrimaryColumnWidth(double width)
{
    preferredWidth_ = width;
    if (isViewLoaded())
        view().setNeedsLayout();
}

// The width from the last layout, which can be less than the preferred one.
double SplitViewController::primaryColumnWidth() const
{
    if (collapsed_ || !primary_ || !primary_->isViewLoaded())
        return 0;
    return primary_->view().frame().size.width;
}

void SplitViewController::traitCollectionDidChange(const TraitCollection& previous)
{
    ViewController::traitCollectionDidChange(previous);
    const bool compact = traitCollection().horizontalSizeClass == UserInterfaceSizeClass::Compact;
    // Acts only when the width class crosses the boundary; other trait changes leave the columns
    // alone.
    if (compact && !collapsed_)
        collapse();
    else if (!compact && collapsed_)
        expand();
}

void SplitViewController::collapse()
{
    if (collapsed_ || !primary_)
        return;
    collapsed_ = true;
    auto* primaryNavigation = dynamic_cast<NavigationController*>(primary_.get());
    // Remembers how many screens are the primary's own, so that expand() knows where to cut. With
    // 2 here and 3 from the secondary the stack holds 5, and expanding keeps 2 and moves 3. A
    // primary without a stack counts as 0.
    primaryDepth_ = primaryNavigation ? primaryNavigation->viewControllers().size() : 0;
    if (!secondary_) {
        if (isViewLoaded())
            view().setNeedsLayout();
        return;
    }
    // The local copy keeps the screen alive when secondary_ is reset below.
    auto secondary = secondary_;
    detach(secondary);
    auto d = delegate.lock();
    // True means that the delegate dealt with the secondary itself, so it is forgotten here.
    if (d && d->collapseSecondaryOntoPrimary(*this, *secondary, *primary_)) {
        secondary_.reset();
    } else if (primaryNavigation) {
        std::vector<std::shared_ptr<ViewController>> moving;
        // A navigation controller gives up its screens but stays in secondary_ as an empty shell
        // that expand() fills again. If the primary has no stack either, the secondary just waits
        // in secondary_, detached.
        if (auto* secondaryNavigation = dynamic_cast<NavigationController*>(secondary.get()))
            moving = secondaryNavigation->takeViewControllers();
        else
            moving = {secondary};
        for (auto& c : moving)
            primaryNavigation->pushViewController(c, false);
    }
    if (isViewLoaded())
        view().setNeedsLayout();
}

void SplitViewController::expand()
{
    if (!collapsed_)
        return;
    collapsed_ = false;
    std::shared_ptr<ViewController> separated;
    if (auto d = delegate.lock())
        separated = d->separateSecondaryFromPrimary(*this, *primary_);
    auto* primaryNavigation = dynamic_cast<NavigationController*>(primary_.get());
    // The delegate's answer comes first. If the user went back to the primary's own screens there
    // is nothing to move, and a secondary still held is attached again as it is.
    if (!separated && primaryNavigation &&
        primaryNavigation->viewControllers().size() > primaryDepth_) {
        auto all = primaryNavigation->takeViewControllers();
        std::vector<std::shared_ptr<ViewController>> keep(all.begin(),
                                                          all.begin() + long(primaryDepth_));
        std::vector<std::shared_ptr<ViewController>> moved(all.begin() + long(primaryDepth_),
                                                           all.end());
        primaryNavigation->setViewControllers(keep, false);
        // The moved screens go back into the old navigation controller if there is one. Otherwise
        // a single screen becomes the secondary itself, and several get a new navigation
        // controller.
        if (auto* secondaryNavigation = dynamic_cast<NavigationController*>(secondary_.get()))
            secondaryNavigation->setViewControllers(moved, false);
        else if (moved.size() == 1)
            secondary_ = moved.front();
        else {
            auto navigation = std::make_shared<NavigationController>();
            navigation->setViewControllers(moved, false);
            secondary_ = navigation;
        }
    } else if (separated) {
        secondary_ = separated;
    }
    if (secondary_)
        attach(secondary_);
    if (isViewLoaded())
        view().setNeedsLayout();
}

void SplitViewController::showDetailViewController(std::shared_ptr<ViewController> controller)
{
    if (!controller)
        return;
    // A delegate that answers true has shown the screen itself.
    if (auto d = delegate.lock(); d && d->showDetailViewController(*this, controller))
        return;
    if (collapsed_) {
        if (auto* primaryNavigation = dynamic_cast<NavigationController*>(primary_.get())) {
            // A navigation controller as detail gives its top screen to the one stack.
            if (auto* asNavigation = dynamic_cast<NavigationController*>(controller.get())) {
                // Every screen is taken and pushed in stack order, so the detail's top screen ends
                // up on top.
                auto screens = asNavigation->takeViewControllers();
                for (auto& screen : screens)
                    primaryNavigation->pushViewController(screen, true);
            } else {
                primaryNavigation->pushViewController(controller, true);
            }
        } else {
            // Without a navigation stack the primary presents the detail over itself.
            primary_->presentViewController(controller, true);
        }
        return;
    }
    setSecondary(std::move(controller));
}

// Needs a non-null controller, because attach() uses it directly.
void SplitViewController::setSecondary(std::shared_ptr<ViewController> controller)
{
    if (secondary_ && secondary_->parentViewController() == this) {
        // Set before detach(), so that the old screen's disappearance counts as leaving the
        // container. It is cleared only when the disappearance has completed.
        setMovingFromParent(*secondary_, true);
        auto old = secondary_;
        detach(old);
        if (old->appearanceState() == AppearanceState::Disappeared)
            setMovingFromParent(*old, false);
    }
    secondary_ = std::move(controller);
    attach(secondary_);
}

std::vector<ViewController*> SplitViewController::childrenForAppearance() const
{
    std::vector<ViewController*> list;
    if (primary_)
        list.push_back(primary_.get());
    if (secondary_ && !collapsed_)
        list.push_back(secondary_.get());
    return list;
}

ViewController* SplitViewController::visibleChildForKeys() const
{
    // With two columns the secondary gets the keys; otherwise they go to the primary.
    if (!collapsed_ && secondary_)
        return secondary_.get();
    return primary_.get();
}

void SplitViewController::layoutChildViews()
{
    const Rect b = view().bounds();
    if (collapsed_ || !secondary_) {
        separator_->setHidden(true);
        if (primary_) {
            // An earlier layout in SecondaryOnly mode may have hidden it.
            primary_->view().setHidden(false);
            primary_->view().setFrame(b);
            primary_->transitionToSize(b.size);
        }
        return;
    }
    const auto mode = displayMode();
    // The primary takes at most 45% of the width: a preferred 320 becomes 270 in a view 600 wide.
    const double width = std::min(preferredWidth_, b.size.width * 0.45);
    const bool primaryShown = mode != SplitDisplayMode::SecondaryOnly;
    const bool beside = mode == SplitDisplayMode::OneBesideSecondary;
    separator_->setHidden(!primaryShown);
    if (primary_) {
        primary_->view().setHidden(!primaryShown);
        primary_->view().setFrame({0, 0, width, b.size.height});
        primary_->transitionToSize({width, b.size.height});
    }
    separator_->setFrame({width, 0, 0.5, b.size.height});
    // Beside the primary, the secondary starts after the separator: in a view 1000 wide with a
    // column of 320 it starts at 320.5 and is 679.5 wide. In the other modes it fills the whole
    // view.
    const double x = beside ? width + 0.5 : 0;
    secondary_->view().setFrame({x, 0, b.size.width - x, b.size.height});
    secondary_->transitionToSize({b.size.width - x, b.size.height});
    // When the primary overlaps the secondary it has to lie in front; the separator is raised last
    // so that neither column covers it.
    if (primary_ && !beside)
        view().bringSubviewToFront(&primary_->view());
    view().bringSubviewToFront(separator_.get());
}

} // namespace tavlo::ui
