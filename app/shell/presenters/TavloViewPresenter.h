#pragma once

#include "app/shell/player/IPlayerService.h"
#include "app/shell/presenters/MiniPlayerHost.h"
#include "app/shell/presenters/TavloNavigationController.h"
#include "app/shell/style/PaletteService.h"
#include "platform/ui/presenters/ViewPresenter.h"

#include <functional>
#include <memory>

namespace tavlo::shell {

// Decides where each screen goes. Over the toolkit's presenter it adds the application's
// navigation stack (`TavloNavigationController`), the split view of the tablet layout (the
// primary column makes a new split view, a detail goes beside it; on a phone both simply become
// the root), and the mini player: a request for a player goes to the floating mini player while
// it is on screen (unless the request asks for the full-screen player), and closing the full-screen
// player hands its view model to the mini player (made on first use), so playback goes on in the
// corner; when it no longer plays, the player service resumes it. A sheet or other presented
// screen that the user dismisses (Escape, a click beside it, a drag down) closes its view model
// as its close button does. Main thread.
class TavloViewPresenter : public ui::ViewPresenter {
public:
    TavloViewPresenter(ui::WindowRootHost& host,
                       std::shared_ptr<ui::ViewControllerRegistry> registry,
                       std::shared_ptr<const PaletteService> palette,
                       std::shared_ptr<MiniPlayerHost> miniPlayer,
                       std::function<std::shared_ptr<IPlayerService>()> playerService = {});

    async::Task<bool> ShowAsync(mvvm::ViewModelRequest request) override;
    async::Task<bool> CloseAsync(std::shared_ptr<mvvm::ViewModel> viewModel) override;

    // The mini player is in the window and not hidden.
    bool IsMiniPlayerOnScreen() const;

    // The split view the last primary-column request made, while it lives.
    ui::SplitViewController* OwnSplitViewController() const { return ownSplit_.lock().get(); }
    std::shared_ptr<TavloNavigationController>
    MakeNavigationController(std::shared_ptr<ui::ViewController> root) const;

protected:
    bool showRoot(std::shared_ptr<ui::ViewController> controller,
                  const ui::PresentationAttribute& attribute) override;
    bool showModal(std::shared_ptr<ui::ViewController> controller,
                   const ui::PresentationAttribute& attribute) override;
    bool showSplit(std::shared_ptr<ui::ViewController> controller,
                   const ui::PresentationAttribute& attribute) override;
    // Also finds the stack inside the sidebar's content when the sidebar is the root.
    ui::NavigationController* currentNavigationController() const override;
    // The tab screen at the top of the sidebar's content, so tab children find it there.
    ui::TabBarController* currentTabBarController() const override;

private:
    static bool IsPlayerRequest(const mvvm::ViewModelRequest& request);
    // Makes a presented screen of `viewModel` run its close command when the user dismisses it.
    void CloseWhenDismissed(const std::shared_ptr<mvvm::ViewModel>& viewModel);
    std::shared_ptr<ui::ViewController> Wrap(std::shared_ptr<ui::ViewController> controller,
                                             const ui::PresentationAttribute& attribute) const;
    // A root screen goes into the sidebar's content while the sidebar is the window's root (the
    // menu's screens), else it replaces the window's root.
    bool PlaceAsRoot(std::shared_ptr<ui::ViewController> controller);

    std::shared_ptr<const PaletteService> palette_;
    std::shared_ptr<MiniPlayerHost> miniPlayer_;
    std::function<std::shared_ptr<IPlayerService>()> playerService_;
    std::shared_ptr<ui::SplitViewControllerDelegate> splitDelegate_;
    std::weak_ptr<ui::SplitViewController> ownSplit_;
};

} // namespace tavlo::shell
