/*
 * Shows the guide once the tiles it explains can be found. viewDidAppear tries ShowCards at once
 * and, if that fails, repeats it on a timer until it succeeds or the tries run out. ShowCards
 * looks for the targets from the presenting controller downwards, lets AddCards place the cards
 * and starts the overlay. AddCards works in a fixed order, and each card placed takes room from
 * the ones after it. A tap on the overlay runs the close command.
 */
#include "app/shell/onboarding/FirstRunOnBoardingViewController.h"

#include "app/shell/onboarding/OnBoardingAnimatedImageView.h"
#include "app/shell/onboarding/OnBoardingCardPlacement.h"
#include "app/shell/onboarding/OnBoardingImageView.h"
#include "app/shell/onboarding/OnBoardingPictures.h"
#include "app/shell/onboarding/OnBoardingTextView.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace tavlo::shell {
namespace {

// Cards keep this far from the window's edges.
constexpr double kCardEdgeMargin = 8;

using CardPositions = std::vector<TrianglePosition>;

// The first on-screen controller, depth first from `controller`, that names the tiles.
IOnBoardingTargets* TargetsIn(ui::ViewController* controller)
{
    // Also covers a guide that has no presenting controller.
    if (!controller)
        return nullptr;
    // The controller itself is tried before its children, so an outer match wins over a nested
    // one.
    if (auto* targets = dynamic_cast<IOnBoardingTargets*>(controller))
        return targets;
    for (auto* child : controller->childrenForAppearance())
        if (auto* targets = TargetsIn(child))
            return targets;
    return nullptr;
}

} // namespace

FirstRunOnBoardingViewController::FirstRunOnBoardingViewController(
    std::shared_ptr<viewmodels::OnBoardingViewModel> viewModel)
    : viewModel_(std::move(viewModel))
{
    // The screen under the guide stays in sight, dimmed by the overlay.
    setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
}

void FirstRunOnBoardingViewController::loadView()
{
    // Creates the overlay that the tap recognizer below is added to, so it comes first.
    BaseOnBoardingViewController::loadView();
    view().setBackgroundColor(ui::Color::clear());
    Overlay()->addGestureRecognizer(
        std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer& tap) {
            if (tap.state() == ui::kGestureRecognized)
                Close();
        }));
}

FirstRunOnBoardingViewController::~FirstRunOnBoardingViewController()
{
    // Ends the timer now; otherwise it would run until its next tick found the controller gone.
    StopSearching();
}

void FirstRunOnBoardingViewController::viewDidAppear(bool animated)
{
    BaseOnBoardingViewController::viewDidAppear(animated);
    if (ShowCards() || tileSearch_)
        return;
    // The first start may come before the tiles are laid out.
    std::weak_ptr<FirstRunOnBoardingViewController> weak =
        std::static_pointer_cast<FirstRunOnBoardingViewController>(shared_from_this());
    // Lives on the heap because the timer's callback goes on counting after this method has
    // returned.
    auto searches = std::make_shared<int>(0);
    tileSearch_ =
        ui::Timer::scheduledTimer(kTileSearchInterval, true, [weak, searches](ui::Timer& timer) {
            // A strong capture would let the timer keep the controller alive.
            auto self = weak.lock();
            // The count goes up only after a failed try. With 40 tries 0.25 seconds apart, the
            // search gives up after about 10 seconds.
            if (!self || self->ShowCards() || ++*searches >= kTileSearches)
                timer.invalidate();
        });
}

void FirstRunOnBoardingViewController::viewWillDisappear(bool animated)
{
    BaseOnBoardingViewController::viewWillDisappear(animated);
    StopSearching();
}

void FirstRunOnBoardingViewController::StopSearching()
{
    // Null when the cards were shown at the first try and no timer was needed.
    if (tileSearch_)
        tileSearch_->invalidate();
}

bool FirstRunOnBoardingViewController::ShowCards()
{
    // A second appearance must not add the cards again.
    if (cardsShown_)
        return true;
    auto* targets = FindTargets();
    if (!targets)
        return false;
    AddCards(*targets);
    // Targets may be found while no card can be placed yet. That counts as a failure, so the timer
    // tries again; one placed card is enough to end the search.
    if (Overlay()->Cards().empty())
        return false;
    cardsShown_ = true;
    Overlay()->Start();
    return true;
}

IOnBoardingTargets* FirstRunOnBoardingViewController::FindTargets() const
{
    return TargetsIn(presentingViewController());
}

void FirstRunOnBoardingViewController::AddCards(IOnBoardingTargets& targets)
{
    auto& overlay = *Overlay();
    // The frames below are measured in the overlay, so its layout has to be up to date first.
    overlay.layoutIfNeeded();
    // Takes 8 off each side: an overlay of 800 by 600 leaves 784 by 584 for cards.
    const auto area = overlay.bounds().insetBy(kCardEdgeMargin, kCardEdgeMargin);
    // No card covers a tile a card points at, nor another card.
    std::vector<ui::Rect> taken;
    // Both tiles are entered before the first card is placed, so the card for one can't cover the
    // other. A tile that isn't there is skipped.
    for (auto which : {OnBoardingTarget::Playlist, OnBoardingTarget::AddPlaylist})
        if (auto* target = targets.OnBoardingTargetView(which))
            taken.push_back(target->convertRectTo(target->bounds(), &overlay));
    std::vector<ui::Rect> cards;
    // The test for the fallback below: the frame lies wholly inside the area and meets no tile or
    // earlier card.
    const auto fits = [&](const ui::Rect& frame) {
        return area.contains(frame) &&
               std::none_of(taken.begin(), taken.end(),
                            [&](const ui::Rect& r) { return frame.intersects(r); });
    };
    using MakeCard = std::function<std::shared_ptr<BaseOnBoardingChildView>(TrianglePosition)>;
    // Places one card, or none if its tile is missing. `make` is called only once a position is
    // settled, because the card needs it to build its triangle.
    auto add = [&](OnBoardingTarget which, ui::Size size, const CardPositions& preferred,
                   const MakeCard& make) {
        auto* target = targets.OnBoardingTargetView(which);
        if (!target)
            return;
        const auto frame = target->convertRectTo(target->bounds(), &overlay);
        if (const auto position =
                OnBoardingCardPlacement::ChoosePosition(preferred, frame, size, area, taken)) {
            // Recorded in both lists: `taken` keeps later cards off it, and `cards` lets a later
            // card hang beneath it.
            const auto card = OnBoardingCardPlacement::CardFrame(*position, frame, size);
            taken.push_back(card);
            cards.push_back(card);
            overlay.AddCard(make(*position), *target, int(size.width), int(size.height));
            return;
        }
        // No room beside its tile: the card goes on under an earlier card, its triangle
        // pointing up at it, so the explanations read as one chain from the tile.
        for (auto earlier = cards.rbegin(); earlier != cards.rend(); ++earlier) {
            // The latest card is tried first, and the earlier card's frame stands in for the tile.
            // If none has room beneath it, the new card is left out.
            const auto card =
                OnBoardingCardPlacement::CardFrame(TrianglePosition::Below, *earlier, size);
            if (!fits(card))
                continue;
            taken.push_back(card);
            cards.push_back(card);
            // Placed by its frame rather than by a target view; the casts drop fractions, so 120.7
            // becomes 120.
            overlay.AddCard(make(TrianglePosition::Below), int(card.minX()), int(card.minY()),
                            int(size.width), int(size.height));
            return;
        }
    };
    const auto& vm = *viewModel_;
    // A width of 599 is compact, 600 is not.
    const bool compact = overlay.bounds().width() < kNarrowWidth;
    const auto imageCard = compact ? kCompactImageCardSize : kImageCardSize;
    // A picture card's size gives its picture the whole width: it sits above or below its tile.
    add(OnBoardingTarget::AddPlaylist, imageCard,
        {TrianglePosition::Below, TrianglePosition::Above}, [&](TrianglePosition position) {
            return std::make_shared<OnBoardingImageView>(OnBoardingPictures::AddPlaylist(),
                                                         vm.AddPlaylistText(), position);
        });
    // The order of these calls matters: this card gets its place before the text card for the same
    // tile, which may then have to hang under a picture card.
    add(OnBoardingTarget::Playlist, imageCard, {TrianglePosition::Below, TrianglePosition::Above},
        [&](TrianglePosition position) {
            auto animation = std::make_shared<ImageSequenceAnimation>(
                OnBoardingPictures::ContentKinds(), kSecondsPerPicture);
            return std::make_shared<OnBoardingAnimatedImageView>(std::move(animation),
                                                                 vm.OpenPlaylistText(), position);
        });
    // A narrow window has room for how the guide goes away, not for the playlist's actions.
    add(OnBoardingTarget::Playlist, compact ? kCompactTextCardSize : kTextCardSize,
        {TrianglePosition::RightOf, TrianglePosition::LeftOf, TrianglePosition::Above,
         TrianglePosition::Below},
        [&](TrianglePosition position) {
            return std::make_shared<OnBoardingTextView>(
                compact ? vm.DismissText() : vm.PlaylistActionsText() + "\n" + vm.DismissText(),
                position);
        });
}

void FirstRunOnBoardingViewController::Close()
{
    // With no command, or one that can't run now, the tap does nothing.
    const auto& command = viewModel_->CloseCommand();
    if (command && command->CanExecute())
        command->Execute();
}

} // namespace tavlo::shell
