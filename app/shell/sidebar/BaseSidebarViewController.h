#pragma once

#include "app/shell/screens/BoundViewController.h"
#include "app/shell/screens/ShellIcons.h"
#include "app/shell/sidebar/SidebarMenu.h"
#include "app/shell/sidebar/SidebarViewController.h"
#include "platform/ui/View.h"

namespace tavlo::shell {

// A menu screen of the sidebar: answers the sidebar's settings and, when the menu has opened,
// gives the sidebar the menu's colour and widens it to the menu width.
template <typename TViewModel>
class BaseSidebarViewController : public BoundViewController<TViewModel>, public SidebarMenu {
public:
    static constexpr double kWidthAnimationDuration = 0.3;

    BaseSidebarViewController(std::shared_ptr<TViewModel> viewModel, ScreenServices services)
        : BoundViewController<TViewModel>(std::move(viewModel), services)
    {
        settings_.MenuButtonImage = ShellIcons::Named("menu-button", 24);
        settings_.ShadowColor = ui::Color::black();
    }

    const SidebarSettings& Settings() const override { return settings_; }

    void MenuDidOpen() override
    {
        auto* sidebar = dynamic_cast<SidebarViewController*>(this->parentViewController());
        if (!sidebar)
            return;
        sidebar->MenuContainerView().setBackgroundColor(this->view().backgroundColor());
        ui::View::animate(kWidthAnimationDuration, [this, sidebar] {
            sidebar->SetMenuWidth(settings_.MenuWidth);
            this->view().layoutIfNeeded();
        });
    }

private:
    SidebarSettings settings_;
};

} // namespace tavlo::shell
