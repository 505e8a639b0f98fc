#pragma once

#include "platform/mvvm/BindingSet.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/ViewController.h"
#include "player/views/BasePlayerView.h"
#include "player/views/FullscreenPlayerView.h"

#include <memory>
#include <stdexcept>

namespace tavlo::player {

// Which way the player is held. The desktop reads it from the window's shape.
enum class PlayerOrientation { Portrait, Landscape };

// The full-screen player screen: creates the player view of type TPlayerView (FullscreenPlayerView
// or a class derived from it), fills the screen with it, binds the view's nine command slots to
// the view model (a PlayerViewModel or a class derived from it) and hands the orientation to the
// view when the window changes shape. Main thread only.
template <typename TViewModel, typename TPlayerView = FullscreenPlayerView>
class FullscreenPlayerViewController : public ui::ViewController {
public:
    FullscreenPlayerViewController(std::shared_ptr<TViewModel> viewModel,
                                   PlayerViewServices services)
        : viewModel_(std::move(viewModel)), services_(std::move(services))
    {
        if (!viewModel_)
            throw std::invalid_argument("FullscreenPlayerViewController: no view model");
    }

    const std::shared_ptr<TViewModel>& ViewModel() const { return viewModel_; }
    const std::shared_ptr<TPlayerView>& PlayerView() const { return playerView_; }

    void loadView() override
    {
        if (auto* navigation = navigationController())
            navigation->setNavigationBarHidden(true, false);
        // The base's view reports layout passes back to this controller.
        ui::ViewController::loadView();
        auto& root = *viewPtr();
        root.setBackgroundColor(ui::Color::black());
        playerView_ = BasePlayerView::Make<TPlayerView>(services_);
        playerView_->setTranslatesAutoresizingMaskIntoConstraints(false);
        root.addSubview(playerView_);
    }

    void viewDidLoad() override
    {
        ui::ViewController::viewDidLoad();
        bindings_ = std::make_unique<mvvm::BindingSet>(viewModel_);
        auto view = playerView_;
        auto bind = [this, view](std::shared_ptr<mvvm::ICommand> TPlayerView::*slot,
                                 const char* path) {
            bindings_->Bind<std::shared_ptr<mvvm::ICommand>>(
                [view, slot](const std::shared_ptr<mvvm::ICommand>& command) {
                    (*view).*slot = command;
                },
                path);
        };
        bind(&TPlayerView::CloseCommand, "CloseCommand");
        bind(&TPlayerView::PlayPauseCommand, "PlayPauseCommand");
        bind(&TPlayerView::AuxiliaryCommand1, "AuxiliaryCommand1");
        bind(&TPlayerView::AuxiliaryCommand2, "AuxiliaryCommand2");
        bind(&TPlayerView::AuxiliaryCommand3, "AuxiliaryCommand3");
        // The pill's right button cycles the picture between its shape and filling the screen;
        // the control bar's extra button (hidden unless the application shows it) pauses.
        bind(&TPlayerView::ExtraCommand, "PauseCommand");
        bind(&TPlayerView::SeekForwardCommand, "SeekForwardCommand");
        bind(&TPlayerView::SeekBackwardCommand, "SeekBackwardCommand");
        bind(&TPlayerView::RightActionCommand, "AspectModeCommand");
        ConstrainPlayerView();
    }

    void viewDidLayoutSubviews() override
    {
        ui::ViewController::viewDidLayoutSubviews();
        // The window's first shape decides the first layout; later changes come as transitions.
        if (!orientationApplied_ && !view().bounds().isEmpty()) {
            orientationApplied_ = true;
            ApplyOrientation(OrientationOf(view().bounds().size));
        }
    }

    void viewWillTransitionToSize(ui::Size size) override
    {
        ui::ViewController::viewWillTransitionToSize(size);
        ApplyOrientation(OrientationOf(size));
    }

    bool prefersHomeIndicatorAutoHidden() const override { return true; }

    void ConstrainPlayerView()
    {
        auto& root = view();
        ui::LayoutConstraint::activate({
            playerView_->topAnchor().constraintEqualTo(root.topAnchor()),
            playerView_->trailingAnchor().constraintEqualTo(root.trailingAnchor()),
            playerView_->leadingAnchor().constraintEqualTo(root.leadingAnchor()),
            playerView_->bottomAnchor().constraintEqualTo(root.bottomAnchor()),
        });
    }

    static PlayerOrientation OrientationOf(ui::Size size)
    {
        return size.width > size.height ? PlayerOrientation::Landscape
                                        : PlayerOrientation::Portrait;
    }

    void ApplyOrientation(PlayerOrientation orientation)
    {
        if (orientation == PlayerOrientation::Landscape)
            playerView_->LayoutForLandscape();
        else
            playerView_->LayoutForPortrait();
    }

private:
    std::shared_ptr<TViewModel> viewModel_;
    PlayerViewServices services_;
    std::shared_ptr<TPlayerView> playerView_;
    std::unique_ptr<mvvm::BindingSet> bindings_;
    bool orientationApplied_ = false;
};

} // namespace tavlo::player
