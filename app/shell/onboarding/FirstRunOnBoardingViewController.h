#pragma once

#include "app/shell/onboarding/BaseOnBoardingViewController.h"
#include "app/shell/onboarding/OnBoardingTargets.h"
#include "core/viewmodels/screens/OnBoardingViewModel.h"
#include "platform/ui/RunLoop.h"

#include <memory>

namespace tavlo::shell {

// The guide of a first start, over the playlists screen: a picture card on the add tile (the
// ways of adding a playlist), an animated card on a playlist's tile (what a playlist holds) and a
// text card on the playlist again (its actions, and how the guide goes away). Each card goes on
// the side of its tile where it fits whole, else under an earlier card. A click anywhere runs the
// view model's close command. While the tiles under it are not there yet, it looks for them again a
// few times. Main thread only.
class FirstRunOnBoardingViewController : public BaseOnBoardingViewController {
public:
    // The picture (2:1) fills the width of a picture card; a narrow window takes smaller ones.
    static constexpr ui::Size kImageCardSize{280, 278};
    static constexpr ui::Size kCompactImageCardSize{250, 210};
    static constexpr ui::Size kTextCardSize{280, 150};
    static constexpr ui::Size kCompactTextCardSize{250, 96};
    // Windows narrower than this take the smaller cards.
    static constexpr double kNarrowWidth = 600;
    // How long each picture of the animated card shows.
    static constexpr double kSecondsPerPicture = 1.5;
    // How often, and how many times, it looks for tiles that are not there yet.
    static constexpr double kTileSearchInterval = 0.25;
    static constexpr int kTileSearches = 40;

    explicit FirstRunOnBoardingViewController(
        std::shared_ptr<viewmodels::OnBoardingViewModel> viewModel);

    const std::shared_ptr<viewmodels::OnBoardingViewModel>& ViewModel() const { return viewModel_; }

    ~FirstRunOnBoardingViewController() override;

    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // The screen under this one that names the tiles, if one is on screen.
    IOnBoardingTargets* FindTargets() const;
    // Adds the cards and starts them once the tiles are there; answers whether it did.
    bool ShowCards();
    void AddCards(IOnBoardingTargets& targets);
    void StopSearching();
    void Close();

    std::shared_ptr<viewmodels::OnBoardingViewModel> viewModel_;
    std::shared_ptr<ui::Timer> tileSearch_;
    bool cardsShown_ = false;
};

} // namespace tavlo::shell
