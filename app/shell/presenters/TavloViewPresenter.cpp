/*
 * Routes each show and close request between the full-screen player, the mini player, the
 * sidebar's content, a split view and the toolkit's own presenter. ShowAsync and CloseAsync deal
 * with the mini player first and leave the rest to the base class, whose placement goes through
 * the overridden showRoot, showModal and showSplit. These wrap a screen in the application's
 * navigation stack where asked, and roots end in PlaceAsRoot. The two current...Controller
 * overrides look into the sidebar when the base class finds nothing. After an await the host is
 * checked again, as the window may have gone meanwhile.
 */
#include "app/shell/presenters/TavloViewPresenter.h"

#include "app/shell/presenters/ClosableAdaptivePresentationControllerDelegate.h"
#include "app/shell/presenters/PlayerPresentation.h"
#include "app/shell/presenters/SplitDetailDelegate.h"
#include "app/shell/sidebar/SidebarViewController.h"
#include "platform/ui/controllers/TabBarController.h"
#include "player/AppBasicPlayerViewModel.h"
#include "player/AppPlayerViewModel.h"

namespace tavlo::shell {

TavloViewPresenter::TavloViewPresenter(
    ui::WindowRootHost& host, std::shared_ptr<ui::ViewControllerRegistry> registry,
    std::shared_ptr<const PaletteService> palette, std::shared_ptr<MiniPlayerHost> miniPlayer,
    std::function<std::shared_ptr<IPlayerService>()> playerService)
    : ViewPresenter(host, std::move(registry)), palette_(std::move(palette)),
      miniPlayer_(std::move(miniPlayer)), playerService_(std::move(playerService)),
      splitDelegate_(std::make_shared<SplitDetailDelegate>())
{}

bool TavloViewPresenter::IsPlayerRequest(const mvvm::ViewModelRequest& request)
{
    // The type comparisons match exact classes only; the cast also accepts an instance of a class
    // derived from AppPlayerViewModel.
    return request.ViewModelType == std::type_index(typeid(player::AppPlayerViewModel)) ||
           request.ViewModelType == std::type_index(typeid(player::AppBasicPlayerViewModel)) ||
           std::dynamic_pointer_cast<player::AppPlayerViewModel>(request.Instance) != nullptr;
}

bool TavloViewPresenter::IsMiniPlayerOnScreen() const
{
    if (!miniPlayer_)
        return false;
    const auto existing = miniPlayer_->Existing();
    return existing && !existing->View()->isHidden();
}

async::Task<bool> TavloViewPresenter::ShowAsync(mvvm::ViewModelRequest request)
{
    if (hostGone())
        co_return false;
    // Only a mini player on screen takes the request: the first play, and expanding the mini
    // player (which hides it first), open the full-screen player. A request that asks for the
    // full-screen player hides the mini player the same way expanding does.
    if (IsPlayerRequest(request) && IsMiniPlayerOnScreen()) {
        if (!AsksForFullScreenPlayer(request.Bundle)) {
            miniPlayer_->Show(request.Instance);
            co_return true;
        }
        miniPlayer_->Existing()->View()->setHidden(true);
    }
    // Copied because the request is moved into the base call, and the view model is needed after
    // the await.
    auto instance = request.Instance;
    auto shown = co_await ViewPresenter::ShowAsync(std::move(request));
    if (shown && instance)
        CloseWhenDismissed(instance);
    if (!hostGone() && miniPlayer_)
        miniPlayer_->KeepInPlace();
    co_return shown;
}

// Finds the controller that was really presented for the view model and attaches the dismissal
// delegate to it. Screens that were not presented are left alone.
void TavloViewPresenter::CloseWhenDismissed(const std::shared_ptr<mvvm::ViewModel>& viewModel)
{
    auto* screen = controllerFor(*viewModel);
    if (!screen)
        return;
    // The presented controller is the screen or the navigation stack it was wrapped in; a
    // screen pushed later onto a presented stack leaves the stack to its first screen.
    ui::ViewController* presented = screen;
    if (auto* navigation = screen->navigationController()) {
        if (navigation->viewControllers().empty() ||
            navigation->viewControllers().front().get() != screen)
            return;
        presented = navigation;
    }
    // A root or pushed screen has no dismissal of its own, and a controller inside a parent goes
    // away with that parent.
    if (!presented->presentingViewController() || presented->parentViewController())
        return;
    auto delegate = std::make_shared<ClosableAdaptivePresentationControllerDelegate>(viewModel);
    presented->presentationController().delegate = delegate;
    // Hands the last local reference to the presented controller; otherwise it would end with this
    // method.
    presented->keepAlive(std::move(delegate));
}

async::Task<bool> TavloViewPresenter::CloseAsync(std::shared_ptr<mvvm::ViewModel> viewModel)
{
    if (hostGone())
        co_return false;
    // Leaving the full-screen player goes on in the mini player. Only the screen counts: the
    // mini player closing the same view model must not bring itself back.
    if (viewModel && std::dynamic_pointer_cast<player::AppPlayerViewModel>(viewModel) &&
        miniPlayer_ && miniPlayer_->IsAvailable() && controllerFor(*viewModel) &&
        !IsMiniPlayerOnScreen()) {
        // Runs before the base class closes the screen, because the condition above needs
        // controllerFor to still find it. Once the mini player shows, a second close of the same
        // view model fails that condition and goes straight to the base class.
        miniPlayer_->Show(viewModel);
        // The service is looked up at each close. Without a lookup function or a service, nothing
        // is resumed, and playback that is already running is not touched.
        if (auto service = playerService_ ? playerService_() : nullptr;
            service && !service->IsPlaying())
            service->ResumePlayback();
    }
    auto closed = co_await ViewPresenter::CloseAsync(std::move(viewModel));
    if (!hostGone() && miniPlayer_)
        miniPlayer_->KeepInPlace();
    co_return closed;
}

std::shared_ptr<TavloNavigationController>
TavloViewPresenter::MakeNavigationController(std::shared_ptr<ui::ViewController> root) const
{
    // The callbacks hold the host weakly, so a navigation stack that outlives this presenter does
    // not keep the mini player's host alive.
    std::weak_ptr<MiniPlayerHost> miniPlayer = miniPlayer_;
    auto followSize = [miniPlayer](ui::Size size) {
        // Existing is asked first because GetOrCreateMiniPlayerView would otherwise make a mini
        // player merely because the window was resized.
        if (auto host = miniPlayer.lock(); host && host->Existing())
            host->GetOrCreateMiniPlayerView(size);
    };
    auto navigation =
        std::make_shared<TavloNavigationController>(std::move(root), palette_, followSize);
    navigation->LaidOut = [miniPlayer] {
        if (auto host = miniPlayer.lock())
            host->KeepInPlace();
    };
    return navigation;
}

std::shared_ptr<ui::ViewController>
TavloViewPresenter::Wrap(std::shared_ptr<ui::ViewController> controller,
                         const ui::PresentationAttribute& attribute) const
{
    // A controller that is already a navigation stack is returned as it is, so stacks are never
    // nested here.
    if (attribute.wrapping == ui::NavigationWrapping::None ||
        dynamic_cast<ui::NavigationController*>(controller.get()))
        return controller;
    return MakeNavigationController(std::move(controller));
}

bool TavloViewPresenter::showRoot(std::shared_ptr<ui::ViewController> controller,
                                  const ui::PresentationAttribute& attribute)
{
    return PlaceAsRoot(Wrap(std::move(controller), attribute));
}

bool TavloViewPresenter::PlaceAsRoot(std::shared_ptr<ui::ViewController> controller)
{
    auto* sidebar = SidebarViewController::AtRootOf(host());
    // A new sidebar has to replace the window's root; as content it would end up inside the old
    // sidebar. The callers have done any wrapping, so the base class gets a default attribute.
    if (!sidebar || dynamic_cast<SidebarViewController*>(controller.get()))
        return ViewPresenter::showRoot(std::move(controller), {});
    // A screen presented over the sidebar would otherwise stay in front of the new content.
    if (sidebar->presentedViewController())
        sidebar->dismissViewController(false);
    sidebar->SetContentViewController(std::move(controller));
    return true;
}

ui::TabBarController* TavloViewPresenter::currentTabBarController() const
{
    if (auto* found = ViewPresenter::currentTabBarController())
        return found;
    auto* sidebar = SidebarViewController::AtRootOf(host());
    // While another controller is on top of the window, tabs beneath it do not count as current.
    if (!sidebar || host().topViewController() != sidebar)
        return nullptr;
    ui::ViewController* content = sidebar->ContentViewController();
    // The tablet's section lists are the list column of a split view.
    if (auto* split = dynamic_cast<ui::SplitViewController*>(content))
        content = split->primaryViewController();
    // Tabs may sit on a stack, so its top screen is examined. With a split view in the sidebar the
    // path is split view, primary column, top of its stack, tab screen; any other end gives null.
    if (auto* navigation = dynamic_cast<ui::NavigationController*>(content);
        navigation && !navigation->viewControllers().empty())
        content = navigation->viewControllers().back().get();
    return dynamic_cast<ui::TabBarController*>(content);
}

ui::NavigationController* TavloViewPresenter::currentNavigationController() const
{
    if (auto* found = ViewPresenter::currentNavigationController())
        return found;
    auto* sidebar = SidebarViewController::AtRootOf(host());
    if (!sidebar || host().topViewController() != sidebar)
        return nullptr;
    // Tabs are opened before the split view, so a split view inside the selected tab is followed
    // too. A dynamic_cast of null gives null, so missing content, tab or column simply ends in a
    // null result.
    ui::ViewController* content = sidebar->ContentViewController();
    if (auto* tabs = dynamic_cast<ui::TabBarController*>(content))
        content = tabs->selectedViewController();
    // The detail column is preferred, so later pushes land beside the list; a collapsed split view
    // or one without a detail gives the list's stack.
    if (auto* split = dynamic_cast<ui::SplitViewController*>(content))
        content = split->isCollapsed() || !split->secondaryViewController()
                      ? split->primaryViewController()
                      : split->secondaryViewController();
    return dynamic_cast<ui::NavigationController*>(content);
}

bool TavloViewPresenter::showModal(std::shared_ptr<ui::ViewController> controller,
                                   const ui::PresentationAttribute& attribute)
{
    auto unwrapped = attribute;
    // The wrapping is done here with the application's own stack, so the base class must not wrap
    // the controller a second time.
    unwrapped.wrapping = ui::NavigationWrapping::None;
    // Set on the screen itself, before Wrap may put it in a stack; a width of 0 leaves the size
    // the controller has.
    if (attribute.preferredContentSize.width > 0)
        controller->setPreferredContentSize(attribute.preferredContentSize);
    return ViewPresenter::showModal(Wrap(std::move(controller), attribute), unwrapped);
}

bool TavloViewPresenter::showSplit(std::shared_ptr<ui::ViewController> controller,
                                   const ui::PresentationAttribute& attribute)
{
    // The two copies differ in wrapping: a root or a column needs a navigation stack of its own,
    // while a pushed screen joins a stack that exists.
    auto asRoot = attribute;
    asRoot.kind = ui::PresentationKind::Root;
    asRoot.wrapping = ui::NavigationWrapping::InNavigationController;
    auto asPushed = attribute;
    asPushed.kind = ui::PresentationKind::Push;
    asPushed.wrapping = ui::NavigationWrapping::None;
    // Only the tablet layout has split views; elsewhere a list becomes the root and what it
    // opens is pushed over it.
    if (host().userInterfaceIdiom() != ui::UserInterfaceIdiom::Pad)
        return attribute.kind == ui::PresentationKind::SplitPrimary
                   ? showRoot(std::move(controller), asRoot)
                   : showPush(std::move(controller), asPushed);
    if (attribute.kind == ui::PresentationKind::SplitPrimary) {
        auto split = std::make_shared<ui::SplitViewController>();
        split->delegate = splitDelegate_;
        auto primary = Wrap(std::move(controller), asRoot);
        if (palette_) {
            // Both views are coloured before primary is moved into the split view, after which the
            // pointer is empty.
            const auto background = palette_->BackgroundColor().ToColor();
            split->view().setBackgroundColor(background);
            primary->view().setBackgroundColor(background);
        }
        split->setViewControllers({std::move(primary)});
        // Remembered before the pointer is moved away, and only weakly: when the split view is
        // replaced and released, ownSplit_ expires and later details are pushed.
        ownSplit_ = split;
        return PlaceAsRoot(std::move(split));
    }
    // Opened from anywhere but the split view's list, the screen is pushed as usual.
    auto split = ownSplit_.lock();
    auto* sidebar = SidebarViewController::AtRootOf(host());
    // Being alive is not enough: a split view that is neither current nor the sidebar's content
    // would take the detail out of the user's sight.
    const bool splitShows = split && (split.get() == currentSplitViewController() ||
                                      (sidebar && sidebar->ContentViewController() == split.get()));
    if (!splitShows)
        return showPush(std::move(controller), asPushed);
    // The wrapper serves the expanded layout, where the detail needs its own stack. In a collapsed
    // split view SplitDetailDelegate takes the screen out of it again and pushes it over the list.
    split->showDetailViewController(Wrap(std::move(controller), asRoot));
    // The detail is on screen: the navigation that asked for it succeeded.
    return true;
}

} // namespace tavlo::shell
