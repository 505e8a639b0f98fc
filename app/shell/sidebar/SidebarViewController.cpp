/*
 * Stacks three layers in one view (content, black overlay, menu) and places the upper two from one
 * number, openFraction_. The button, a tap on the overlay and callers in code go through MoveTo,
 * which sets the fraction to 0 or 1 and notifies the menu. A pan writes values in between and
 * hands over to MoveTo on release. ApplyFraction turns the fraction into frames and alpha, so a
 * change of fraction, width or bounds has to be followed by it. Menu and content can be set before
 * or after the view loads.
 */
#include "app/shell/sidebar/SidebarViewController.h"

#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/SplitViewController.h"
#include "platform/ui/controllers/WindowRootHost.h"

#include <algorithm>
#include <cmath>

namespace tavlo::shell {

SidebarViewController::SidebarViewController() = default;

SidebarViewController* SidebarViewController::AtRootOf(const ui::WindowRootHost& host)
{
    return dynamic_cast<SidebarViewController*>(host.rootViewController());
}

// Null without a menu, or when the menu is no SidebarMenu. The pointer leads to what the menu
// hands out by reference, so it is fetched anew at each use and not kept.
const SidebarSettings* SidebarViewController::Settings() const
{
    auto* menu = Menu();
    return menu ? &menu->Settings() : nullptr;
}

SidebarMenu* SidebarViewController::Menu() const
{
    return dynamic_cast<SidebarMenu*>(menu_.get());
}

void SidebarViewController::loadView()
{
    ViewController::loadView();
    view().setBackgroundColor(ui::Color::black());
    contentContainer_ = std::make_shared<ui::View>();
    dimming_ = std::make_shared<ui::View>();
    dimming_->setBackgroundColor(ui::Color::black());
    dimming_->setAlpha(0);
    dimming_->setHidden(true);
    menuContainer_ = std::make_shared<ui::View>();
    menuContainer_->setHidden(true);
    // The order of adding is the stacking order: the overlay must cover the content, and the menu
    // must lie above the overlay to stay bright.
    view().addSubview(contentContainer_);
    view().addSubview(dimming_);
    view().addSubview(menuContainer_);

    pan_ = std::make_shared<ui::PanGestureRecognizer>(
        [this](ui::GestureRecognizer& g) { OnPan(static_cast<ui::PanGestureRecognizer&>(g)); });
    // Asked at each gesture, so a changed setting counts from the next pan. Without settings no
    // pan begins.
    pan_->shouldBegin = [this](ui::GestureRecognizer&) {
        const auto* settings = Settings();
        return settings && settings->OpensWithPan;
    };
    pan_->setCancelsTouchesInView(false);
    view().addGestureRecognizer(pan_);
    dimmingTap_ = std::make_shared<ui::TapGestureRecognizer>(
        [this](ui::GestureRecognizer&) { CloseMenu(true); });
    dimming_->addGestureRecognizer(dimmingTap_);

    // Controllers set before the view existed were only stored; their views are attached here.
    // Once the view is loaded the setters attach them themselves.
    if (menu_)
        menuContainer_->addSubview(menu_->viewPtr());
    if (content_)
        contentContainer_->addSubview(content_->viewPtr());
}

void SidebarViewController::SetMenuViewController(std::shared_ptr<ui::ViewController> menu)
{
    if (menu_) {
        menu_->view().removeFromSuperview();
        menu_->removeFromParentViewController();
    }
    menu_ = std::move(menu);
    if (!menu_)
        return;
    addChildViewController(menu_);
    // The menu's own width replaces an earlier SetMenuWidth. A menu without settings leaves
    // menuWidth_ as it was.
    if (const auto* settings = Settings()) {
        menuWidth_ = settings->MenuWidth;
        auto& layer = menu_->view().layer();
        if (settings->HasShadow) {
            layer.setShadowColor(settings->ShadowColor);
            layer.setShadowOpacity(settings->ShadowOpacity);
            layer.setShadowRadius(settings->ShadowRadius);
        }
    }
    if (isViewLoaded()) {
        menuContainer_->addSubview(menu_->viewPtr());
        view().setNeedsLayout();
    }
    // The button's image comes from the menu's settings, so content that was set first can get its
    // button only now.
    InstallMenuButton();
}

void SidebarViewController::SetContentViewController(std::shared_ptr<ui::ViewController> content)
{
    // Read once, so that each begin below is matched by its end. The old content finishes
    // disappearing before the new one starts to appear.
    const bool onScreen = appearanceState() == ui::AppearanceState::Appeared;
    if (content_) {
        if (onScreen)
            content_->beginAppearanceTransition(false, false);
        if (content_->isViewLoaded())
            content_->view().removeFromSuperview();
        content_->removeFromParentViewController();
        if (onScreen)
            content_->endAppearanceTransition();
    }
    content_ = std::move(content);
    if (!content_)
        return;
    addChildViewController(content_);
    if (onScreen)
        content_->beginAppearanceTransition(true, false);
    // Attached and laid out between begin and end, so the new content already has its frame when
    // it counts as appeared.
    if (isViewLoaded()) {
        contentContainer_->addSubview(content_->viewPtr());
        layoutChildViews();
    }
    if (onScreen)
        content_->endAppearanceTransition();
    InstallMenuButton();
    // Above 0 rather than at 1, so a menu that a pan holds half open closes as well.
    if (openFraction_ > 0)
        CloseMenu(true);
}

// The content's first screen (in a split view, its list column's) gets the menu button on the
// leading side of its bar.
void SidebarViewController::InstallMenuButton()
{
    // Needs both the content and the menu's settings, so both setters call this and whichever
    // comes second installs the button.
    const auto* settings = Settings();
    if (!content_ || !settings || !settings->MenuButtonImage)
        return;
    ui::ViewController* first = content_.get();
    // The split view is unwrapped before the navigation controller because its list column may
    // itself be one: split view, then list column, then that column's bottom screen.
    if (auto* split = dynamic_cast<ui::SplitViewController*>(first);
        split && split->primaryViewController())
        first = split->primaryViewController();
    if (auto* navigation = dynamic_cast<ui::NavigationController*>(first);
        navigation && !navigation->viewControllers().empty())
        first = navigation->viewControllers().front().get();
    // A screen with leading items of its own keeps them. This also makes a repeated call harmless,
    // as the button from the first call is found here.
    if (!first->navigationItem().leftBarButtonItems().empty())
        return;
    first->navigationItem().setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(
        settings->MenuButtonImage, ui::BarButtonItemStyle::Plain,
        [this](ui::BarButtonItem&) { ToggleMenu(); }));
}

void SidebarViewController::SetMenuWidth(double width)
{
    menuWidth_ = width;
    if (isViewLoaded()) {
        ApplyFraction();
        // Lays out the menu's contents right away, so inside a caller's animation they move
        // together with the new frame.
        if (menu_)
            menu_->view().layoutIfNeeded();
    }
}

void SidebarViewController::layoutChildViews()
{
    const ui::Rect bounds = view().bounds();
    contentContainer_->setFrame(bounds);
    dimming_->setFrame(bounds);
    if (content_) {
        content_->view().setFrame({{0, 0}, bounds.size});
        content_->transitionToSize(bounds.size);
    }
    ApplyFraction();
}

void SidebarViewController::ApplyFraction()
{
    if (!isViewLoaded())
        return;
    const ui::Rect bounds = view().bounds();
    const double width = std::min(menuWidth_, bounds.size.width);
    // The container slides while the menu keeps its place inside it. With a width of 225, fraction
    // 0 gives x = -225, 0.4 gives -135 and 1 gives 0. In a window 200 wide the menu takes 200 and
    // starts at -200.
    menuContainer_->setFrame({-width + width * openFraction_, 0, width, bounds.size.height});
    if (menu_) {
        menu_->view().setFrame({0, 0, width, bounds.size.height});
        menu_->transitionToSize({width, bounds.size.height});
    }
    const auto* settings = Settings();
    // Scaled by the fraction: with a DimmingAlpha of 0.5, a menu 0.4 open dims the content by 0.2.
    // Without settings there is no dimming.
    const double dimming = settings && settings->DimsContent ? settings->DimmingAlpha : 0;
    dimming_->setAlpha(dimming * openFraction_);
}

void SidebarViewController::MoveTo(double fraction, bool animated)
{
    if (!isViewLoaded() || !menu_)
        return;
    // Anything below 1 counts as closing; the callers pass just 0 or 1.
    const bool opening = fraction >= 1;
    auto* menu = Menu();
    if (menu)
        opening ? menu->MenuWillOpen() : menu->MenuWillClose();
    menuContainer_->setHidden(false);
    dimming_->setHidden(false);
    const auto* settings = Settings();
    const bool animate = animated && (!settings || settings->AnimatesOpening);
    // The fraction takes its final value at once and the animation moves only the views, so
    // IsMenuOpen already answers the target while the menu is still sliding.
    openFraction_ = fraction;
    auto finish = [this, opening](bool) {
        // Ends a movement that was overtaken. If the menu is closed while still opening, the
        // opening's finish finds the fraction at 0 and stops, so MenuDidOpen is not sent for a
        // menu that is going away.
        if (opening != (openFraction_ >= 1))
            return;
        if (!opening) {
            menuContainer_->setHidden(true);
            dimming_->setHidden(true);
        }
        if (auto* m = Menu())
            opening ? m->MenuDidOpen() : m->MenuDidClose();
    };
    if (animate) {
        ui::View::animate(
            kAnimationDuration, [this] { ApplyFraction(); }, finish);
    } else {
        ApplyFraction();
        // Without animation the "did" notification arrives before MoveTo returns.
        finish(true);
    }
}

void SidebarViewController::OpenMenu(bool animated)
{
    MoveTo(1, animated);
}

void SidebarViewController::CloseMenu(bool animated)
{
    MoveTo(0, animated);
}

void SidebarViewController::ToggleMenu()
{
    if (openFraction_ >= 1)
        CloseMenu(true);
    else
        OpenMenu(true);
}

void SidebarViewController::OnPan(ui::PanGestureRecognizer& pan)
{
    // At least 1, because the translation is divided by it and the view or the menu may have no
    // width.
    const double width = std::max(1.0, std::min(menuWidth_, view().bounds().size.width));
    switch (pan.state()) {
    case ui::GestureRecognizerState::Began:
        panStartFraction_ = openFraction_;
        // A closed menu's views are hidden, so they must be shown before the drag can move them.
        // The menu is notified only on release, by MoveTo.
        menuContainer_->setHidden(false);
        dimming_->setHidden(false);
        break;
    case ui::GestureRecognizerState::Changed:
        // The translation counts from the start of the pan, so it is added to the starting
        // fraction. With a width of 225, dragging 90 to the right from closed gives 0.4, and 45 to
        // the left from open gives 0.8.
        openFraction_ =
            std::clamp(panStartFraction_ + pan.translationInView(&view()).x / width, 0.0, 1.0);
        ApplyFraction();
        break;
    case ui::GestureRecognizerState::Ended: {
        // A flick decides by its direction; a slow release by how far the menu came out.
        const double velocity = pan.velocityInView(&view()).x;
        // At -400 the menu closes even when 0.9 out; at -100 the same menu opens, because the
        // speed is under 300 and 0.9 is over half.
        const bool open = std::abs(velocity) > 300 ? velocity > 0 : openFraction_ > 0.5;
        MoveTo(open ? 1 : 0, true);
        break;
    }
    case ui::GestureRecognizerState::Cancelled:
        // A cancelled pan goes back to where it began.
        MoveTo(panStartFraction_ >= 1 ? 1 : 0, true);
        break;
    default:
        break;
    }
}

void SidebarViewController::viewWillTransitionToSize(ui::Size size)
{
    ViewController::viewWillTransitionToSize(size);
    const auto* settings = Settings();
    if (openFraction_ >= 1 && settings && settings->ReopensAfterRotation) {
        // Closing without animation puts the menu back at the edge, so the opening slides in at
        // full length. The menu receives all four notifications, the closing pair first.
        CloseMenu(false);
        OpenMenu(true);
    }
}

std::vector<ui::ViewController*> SidebarViewController::childrenForAppearance() const
{
    std::vector<ui::ViewController*> children;
    if (content_)
        children.push_back(content_.get());
    if (menu_)
        children.push_back(menu_.get());
    return children;
}

ui::ViewController* SidebarViewController::visibleChildForKeys() const
{
    // A menu that is only partly dragged out leaves the keys with the content.
    return openFraction_ >= 1 ? menu_.get() : content_.get();
}

} // namespace tavlo::shell
