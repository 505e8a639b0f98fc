#pragma once

#include "app/shell/sidebar/SidebarMenu.h"
#include "platform/ui/controllers/ViewController.h"

#include <memory>

namespace tavlo::ui {
class WindowRootHost;
class PanGestureRecognizer;
class TapGestureRecognizer;
} // namespace tavlo::ui

namespace tavlo::shell {

// The application's root container: the content fills the window and the menu slides in over
// it from the leading edge, with a dimming overlay and a shadow on the menu's edge. The menu
// opens and closes through the menu button, a pan from anywhere in the content, a tap on the
// overlay, or in code; every movement runs on the toolkit's clock. Main thread only.
class SidebarViewController : public ui::ViewController {
public:
    static constexpr double kAnimationDuration = 0.3;

    SidebarViewController();

    // The sidebar at the root of `host`, or null: a presenter places the screens the menu opens
    // as its content instead of replacing the window's root.
    static SidebarViewController* AtRootOf(const ui::WindowRootHost& host);

    // The menu must also be a SidebarMenu; its settings decide width, overlay and shadow.
    void SetMenuViewController(std::shared_ptr<ui::ViewController> menu);
    // Replaces the content; a menu that is open closes over the new content.
    void SetContentViewController(std::shared_ptr<ui::ViewController> content);
    ui::ViewController* MenuViewController() const { return menu_.get(); }
    ui::ViewController* ContentViewController() const { return content_.get(); }

    void OpenMenu(bool animated = true);
    void CloseMenu(bool animated = true);
    void ToggleMenu();
    bool IsMenuOpen() const { return openFraction_ >= 1; }
    // 0 closed, 1 open; in between while a pan drags it.
    double OpenFraction() const { return openFraction_; }

    double MenuWidth() const { return menuWidth_; }
    // Changes the menu's width; laid out at once (inside an animation it animates).
    void SetMenuWidth(double width);

    ui::View& DimmingView() const { return *dimming_; }
    ui::View& MenuContainerView() const { return *menuContainer_; }

    void loadView() override;
    void viewWillTransitionToSize(ui::Size size) override;
    std::vector<ui::ViewController*> childrenForAppearance() const override;
    ui::ViewController* visibleChildForKeys() const override;

protected:
    void layoutChildViews() override;

private:
    const SidebarSettings* Settings() const;
    SidebarMenu* Menu() const;
    void ApplyFraction();
    void MoveTo(double fraction, bool animated);
    void OnPan(ui::PanGestureRecognizer& pan);
    void InstallMenuButton();

    std::shared_ptr<ui::ViewController> menu_;
    std::shared_ptr<ui::ViewController> content_;
    std::shared_ptr<ui::View> contentContainer_;
    std::shared_ptr<ui::View> dimming_;
    std::shared_ptr<ui::View> menuContainer_;
    std::shared_ptr<ui::PanGestureRecognizer> pan_;
    std::shared_ptr<ui::TapGestureRecognizer> dimmingTap_;
    double openFraction_ = 0;
    double panStartFraction_ = 0;
    double menuWidth_ = SidebarSettings{}.MenuWidth;
};

} // namespace tavlo::shell
