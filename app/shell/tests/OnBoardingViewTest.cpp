/*
 * Checks the guide cards an overlay places beside target views: where a card and its triangle sit,
 * when it fades in, when it is removed and how its contents are laid out. The fixture puts one
 * target on a controller, and AddCard sends cards through that controller's overlay, where they
 * stay hidden until Start begins the fades. Tests move the clock with advance to reach exact
 * moments. Choosing a side is tested as plain geometry, and the first-run guide is tested whole,
 * over a screen with two tiles.
 */
#include "app/shell/onboarding/OnBoardingView.h"
#include "app/shell/onboarding/BaseOnBoardingViewController.h"
#include "app/shell/onboarding/FirstRunOnBoardingViewController.h"
#include "app/shell/onboarding/OnBoardingAnimatedImageView.h"
#include "app/shell/onboarding/OnBoardingCardPlacement.h"
#include "app/shell/onboarding/OnBoardingTextView.h"

#include "ScreenTestSupport.h"

namespace tavlo::shell {
namespace {

class OnBoardingViewTest : public testing::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        controller_ = std::make_shared<BaseOnBoardingViewController>();
        // Its centre is (220, 420), from which the expected card frames below are worked out.
        target_ = std::make_shared<ui::View>(ui::Rect{200, 400, 40, 40});
        host_->setRootViewController(controller_);
        controller_->view().addSubview(target_);
        Settle();
    }
    std::shared_ptr<OnBoardingTextView> AddCard(const char* text, TrianglePosition position)
    {
        auto card = std::make_shared<OnBoardingTextView>(text, position);
        controller_->Overlay()->AddCard(card, *target_, 160, 100);
        // Forces the layout so that the caller can read frames at once.
        window_->layoutIfNeeded();
        return card;
    }
    std::shared_ptr<BaseOnBoardingViewController> controller_;
    std::shared_ptr<ui::View> target_;
};

TEST_F(OnBoardingViewTest, CardsFadeInOneAfterAnotherAtOneFourEightAndSixteenSeconds)
{
    std::vector<std::shared_ptr<OnBoardingTextView>> cards;
    for (const char* text : {"Channels", "Guide", "Search", "Settings"})
        cards.push_back(AddCard(text, TrianglePosition::Below));
    EXPECT_TRUE(cards[0]->isHidden());

    controller_->Overlay()->Start();
    // Seconds after Start, in the order the cards were added.
    const double starts[] = {1, 4, 8, 16};
    double now = 0;
    // The steps are differences from now. For the second card now is 1.5, so the first step is 4 -
    // 0.01 - 1.5 = 2.49 and ends at 3.99; the others stop at 4.25, in the middle of the fade, and
    // at 4.5, its end.
    for (std::size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE(i);
        advance(starts[i] - 0.01 - now);
        // The card is unhidden ahead of its turn; until then only its alpha of 0 keeps it out of
        // sight.
        EXPECT_FALSE(cards[i]->isHidden());
        EXPECT_DOUBLE_EQ(cards[i]->presentation().alpha, 0) << "before its delay";
        advance(0.01 + 0.25);
        // The wide bounds allow for an easing curve, which need not be at one half midway.
        EXPECT_GT(cards[i]->presentation().alpha, 0.05);
        EXPECT_LT(cards[i]->presentation().alpha, 0.95) << "fading over half a second";
        advance(0.25);
        EXPECT_DOUBLE_EQ(cards[i]->presentation().alpha, 1);
        if (i + 1 < cards.size()) {
            EXPECT_DOUBLE_EQ(cards[i + 1]->presentation().alpha, 0);
        }
        now = starts[i] + 0.5;
    }
}

TEST_F(OnBoardingViewTest, LeavingTheScreenRemovesTheCardsThatHadNotAppeared)
{
    auto first = AddCard("Channels", TrianglePosition::Below);
    auto second = AddCard("Guide", TrianglePosition::Above);
    controller_->Overlay()->Start();
    // By now the first card is fully shown, while the second, due at 4 s, has not begun.
    advance(2);

    controller_->beginAppearanceTransition(false, false);
    controller_->endAppearanceTransition();
    EXPECT_TRUE(controller_->Overlay()->Cards().empty());
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(second->superview(), nullptr);
    // Takes the clock to 12 s, well past the second card's start, so a fade still waiting would
    // have run.
    advance(10);
    EXPECT_EQ(second->superview(), nullptr);
    // A later start has nothing to show.
    controller_->Overlay()->Start();
    EXPECT_TRUE(controller_->Overlay()->subviews().empty());
}

TEST_F(OnBoardingViewTest, CardsSitBesideTheirTargetWithTheTriangleFacingIt)
{
    struct Case {
        TrianglePosition position;
        // Below gives x = 220 - 160 / 2 = 140 and y = 440 + 16 = 456. LeftOf gives x = 200 - 16 -
        // 160 = 24 and y = 420 - 100 / 2 = 370.
        ui::Rect card;
        // In the card's own coordinates. The triangle is 50 points across, so its centre lies 25
        // from the edge that faces the target: LeftOf gives x = 160 - 25 = 135, halfway down at
        // 50. Centred has its triangle where Above has it.
        ui::Point triangleCentre;
    };
    // The target is 40 x 40 at (200, 400); cards are 160 x 100 and 16 points away.
    const Case cases[] = {
        {TrianglePosition::Above, {140, 284, 160, 100}, {80, 75}},
        {TrianglePosition::LeftOf, {24, 370, 160, 100}, {135, 50}},
        {TrianglePosition::Below, {140, 456, 160, 100}, {80, 25}},
        {TrianglePosition::RightOf, {256, 370, 160, 100}, {25, 50}},
        {TrianglePosition::Centred, {140, 370, 160, 100}, {80, 75}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.position));
        auto card = AddCard("Card", c.position);
        ui::testing::ExpectRectNear(card->frame(), c.card);
        EXPECT_NEAR(card->Triangle().center().x, c.triangleCentre.x, 1e-6);
        EXPECT_NEAR(card->Triangle().center().y, c.triangleCentre.y, 1e-6);
        EXPECT_TRUE(card->ConstraintsCreated());
        controller_->Overlay()->Stop();
    }
}

TEST_F(OnBoardingViewTest, ATrianglesFillStaysAsItWasMade)
{
    TriangleView triangle(ui::Color::white());
    // Changes only the stored colour; FillColor goes on returning the one given to the
    // constructor.
    triangle.SetColor(ui::Color::systemRed());
    EXPECT_EQ(triangle.FillColor(), ui::Color::white());
    EXPECT_EQ(triangle.StoredColor(), ui::Color::systemRed());
}

// The frosted triangle is a blur cut to the triangle; resizing gives the same mask a new path.
TEST_F(OnBoardingViewTest, ABlurredTriangleKeepsItsMaskAndFollowsItsSize)
{
    auto triangle = std::make_shared<BlurredTriangleView>();
    triangle->setFrame({0, 0, 50, 50});
    controller_->view().addSubview(triangle);
    window_->layoutIfNeeded();
    // Kept to compare by address after the resize. The same object means that the blur's layer
    // still points at the right shape layer and only the path is new.
    auto* mask = triangle->Mask();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(triangle->Blur().layer().mask(), mask->ShapeLayer());
    ui::testing::ExpectRectNear(triangle->Blur().frame(), {0, 0, 50, 50});

    triangle->setFrame({0, 0, 80, 40});
    window_->layoutIfNeeded();
    EXPECT_EQ(triangle->Mask(), mask) << "the mask is reused";
    ui::testing::ExpectRectNear(triangle->Blur().frame(), {0, 0, 80, 40});
    ui::testing::ExpectRectNear(mask->ShapeLayer()->path().boundingBox(), {0, 0, 80, 40});
    ui::testing::ExpectRectNear(triangle->Shape().path().boundingBox(), {0, 0, 80, 40});
}

// An image card: the picture on top, a caption 80 points high at the bottom.
TEST_F(OnBoardingViewTest, AnImageCardShowsItsPictureAboveItsCaption)
{
    auto picture = ui::Image::filled(20, 10, 0xff3366ffu);
    auto card =
        std::make_shared<OnBoardingImageView>(picture, "Add a playlist", TrianglePosition::Below);
    controller_->Overlay()->AddCard(card, *target_, 240, 260);
    window_->layoutIfNeeded();
    EXPECT_EQ(card->Text(), "Add a playlist");
    EXPECT_EQ(card->Picture().image(), picture);
    EXPECT_EQ(card->Picture().contentMode(), ui::ContentMode::ScaleAspectFit);
    // A frame is relative to the view's own parent, so both rectangles are converted to the card's
    // coordinates before they are compared.
    const auto captionFrame = card->Caption().convertRectTo(card->Caption().bounds(), card.get());
    const auto pictureFrame = card->Picture().convertRectTo(card->Picture().bounds(), card.get());
    // From the bottom up come the inset, the caption and the picture directly on top of it. With
    // 80 for the caption and 50 for the triangle, the picture gets 260 - 130 = 130 points less two
    // insets.
    EXPECT_NEAR(captionFrame.height(), OnBoardingImageView::kCaptionHeight, 1e-6);
    EXPECT_NEAR(captionFrame.maxY(), 260 - BaseOnBoardingChildView::kContentInset, 1e-6);
    EXPECT_NEAR(pictureFrame.maxY(), captionFrame.minY(), 1e-6);
    // Below its target: the triangle (50 points) and the inset above the picture.
    EXPECT_NEAR(pictureFrame.minY(),
                BaseOnBoardingChildView::kTriangleSize + BaseOnBoardingChildView::kContentInset,
                1e-6);
}

// An animated card hands its picture to its animation, which goes round the pictures on the
// run loop's clock and ends with the card.
TEST_F(OnBoardingViewTest, AnAnimatedCardGoesRoundItsPicturesUntilItIsGone)
{
    const std::vector<std::shared_ptr<ui::Image>> pictures{ui::Image::filled(2, 1, 0xffff0000u),
                                                           ui::Image::filled(2, 1, 0xff00ff00u),
                                                           ui::Image::filled(2, 1, 0xff0000ffu)};
    auto card = std::make_shared<OnBoardingAnimatedImageView>(
        std::make_shared<ImageSequenceAnimation>(pictures, 1.5), "What a playlist holds",
        TrianglePosition::Below);
    // Holds card by reference, so it must not be called once card has been reset.
    const auto shown = [&] { return card->Picture().image(); };
    EXPECT_EQ(shown(), pictures[0]);
    advance(1.4);
    EXPECT_EQ(shown(), pictures[0]);
    // The looks fall at 2.9, 4.4, 5.9 and 7.4 s, each 0.1 s before the next change, and the round
    // starts again at 4.5 s.
    for (std::size_t i : {1u, 2u, 0u, 1u}) {
        advance(1.5);
        EXPECT_EQ(shown(), pictures[i]);
    }
    // The card was not added to an overlay, so after the reset only its animation could keep it
    // alive. Running the clock on lets a pending tick pass as well.
    std::weak_ptr<ui::View> gone = card;
    card.reset();
    advance(5);
    EXPECT_TRUE(gone.expired());
}

TEST(OnBoardingCardPlacementTest, ACardGoesOnTheFirstSideWhereItFitsWholly)
{
    struct PlacementCase {
        const char* name;
        ui::Rect target;
        std::vector<ui::Rect> placed;
        std::optional<TrianglePosition> expected;
    };
    // Reaches from 8 to 1172 across and from 8 to 812 down.
    const ui::Rect area{8, 8, 1164, 804};
    const ui::Size size{300, 260};
    const std::vector<TrianglePosition> preferred{
        TrianglePosition::Below, TrianglePosition::RightOf, TrianglePosition::Above};
    // At the left edge, Below would begin at x = 120 - 150 = -30. At the bottom, Below would end
    // at 1046 and RightOf at 685 + 130 = 815, both past 812, so Above is left. With below taken,
    // the card from y = 286 would cover the one at 300. The last target leaves no room on any
    // preferred side.
    const PlacementCase cases[] = {
        {"room below", {400, 100, 300, 170}, {}, TrianglePosition::Below},
        {"at the left edge", {20, 100, 200, 110}, {}, TrianglePosition::RightOf},
        {"at the bottom", {400, 600, 300, 170}, {}, TrianglePosition::Above},
        {"below taken", {400, 100, 300, 170}, {{400, 300, 300, 260}}, TrianglePosition::RightOf},
        {"nowhere", {0, 0, 1180, 820}, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto chosen =
            OnBoardingCardPlacement::ChoosePosition(preferred, c.target, size, area, c.placed);
        EXPECT_EQ(chosen, c.expected);
    }
    // The frames match the overlay's placement, 16 points from the target.
    ui::testing::ExpectRectNear(
        OnBoardingCardPlacement::CardFrame(TrianglePosition::Below, {400, 100, 300, 170}, size),
        {400, 286, 300, 260});
    // LeftOf is not among the preferred sides, but its frame follows the same rule: 400 - 16 - 300
    // = 84 across and 185 - 130 = 55 down.
    ui::testing::ExpectRectNear(
        OnBoardingCardPlacement::CardFrame(TrianglePosition::LeftOf, {400, 100, 300, 170}, size),
        {84, 55, 300, 260});
}

// A screen with two tiles that names them for the guide.
class TilesScreen : public ui::ViewController, public IOnBoardingTargets {
public:
    void loadView() override
    {
        // Goes first, since the tiles are added to view() right after it.
        ui::ViewController::loadView();
        playlist->setFrame({40, 100, 300, 170});
        add->setFrame({700, 100, 300, 170});
        view().addSubview(playlist);
        view().addSubview(add);
    }
    ui::View* OnBoardingTargetView(OnBoardingTarget target) override
    {
        // A target other than Playlist gives the add tile. The screen keeps ownership of both.
        return target == OnBoardingTarget::Playlist ? playlist.get() : add.get();
    }
    std::shared_ptr<ui::View> playlist = std::make_shared<ui::View>();
    std::shared_ptr<ui::View> add = std::make_shared<ui::View>();
};

// The first-run guide points one card of each kind at the tiles of the screen under it, and a
// click anywhere runs its close command.
TEST_F(OnBoardingViewTest, TheFirstRunGuidePointsItsCardsAtTheTilesUnderIt)
{
    window_->setFrame({0, 0, 1180, 820});
    // A tablet host on the enlarged window takes the place of the one from SetUp.
    host_ = std::make_unique<ui::WindowRootHost>(*window_, ui::UserInterfaceIdiom::Pad);
    auto tiles = std::make_shared<TilesScreen>();
    host_->setRootViewController(tiles);
    // The tiles need their frames before the guide is presented, as its cards are placed from
    // them.
    Settle();
    auto guide = std::make_shared<viewmodels::OnBoardingViewModel>(loggers_, navigation_);
    auto screen = std::make_shared<FirstRunOnBoardingViewController>(guide);
    tiles->presentViewController(screen, false);
    Settle();
    const auto& cards = screen->Overlay()->Cards();
    ASSERT_EQ(cards.size(), 3u);
    // The add tile's picture card, then the playlist's animated card, both below their tiles,
    // then the text card on the right of the playlist's tile, where there is room.
    EXPECT_EQ(dynamic_cast<OnBoardingAnimatedImageView*>(cards[0].second.get()), nullptr);
    EXPECT_NE(dynamic_cast<OnBoardingImageView*>(cards[0].second.get()), nullptr);
    EXPECT_NE(dynamic_cast<OnBoardingAnimatedImageView*>(cards[1].second.get()), nullptr);
    EXPECT_NE(dynamic_cast<OnBoardingTextView*>(cards[2].second.get()), nullptr);
    EXPECT_EQ(cards[0].second->Position(), TrianglePosition::Below);
    EXPECT_EQ(cards[1].second->Position(), TrianglePosition::Below);
    EXPECT_EQ(cards[2].second->Position(), TrianglePosition::RightOf);
    // Picture cards are centred under their tiles: 850 - 140 = 710 and 190 - 140 = 50, at y = 270
    // + 16 = 286. The text card runs from 340 + 16 = 356 to 636, short of the add tile at 700.
    ui::testing::ExpectRectNear(cards[0].second->frame(), {710, 286, 280, 278});
    ui::testing::ExpectRectNear(cards[1].second->frame(), {50, 286, 280, 278});
    ui::testing::ExpectRectNear(cards[2].second->frame(), {356, 110, 280, 150});

    // (900, 700) is below both tiles and all three cards, so even a tap on an empty spot has to
    // close the guide.
    window_->sendTouch(1, ui::TouchPhase::Began, {900, 700}, 100);
    window_->sendTouch(1, ui::TouchPhase::Ended, {900, 700}, 100.05);
    // Runs what is still queued before counting, so that a late or doubled close request shows up.
    testing::RunMainUntilIdle();
    EXPECT_EQ(presenter_->CloseRequests().size(), 1u);
}

} // namespace
} // namespace tavlo::shell
