#include "app/shell/onboarding/OnBoardingView.h"
#include "app/shell/onboarding/BaseOnBoardingViewController.h"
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
        target_ = std::make_shared<ui::View>(ui::Rect{200, 400, 40, 40});
        host_->setRootViewController(controller_);
        controller_->view().addSubview(target_);
        Settle();
    }
    std::shared_ptr<OnBoardingTextView> AddCard(const char* text, TrianglePosition position)
    {
        auto card = std::make_shared<OnBoardingTextView>(text, position);
        controller_->Overlay()->AddCard(card, *target_, 160, 100);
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
    const double starts[] = {1, 4, 8, 16};
    double now = 0;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE(i);
        advance(starts[i] - 0.01 - now);
        EXPECT_FALSE(cards[i]->isHidden());
        EXPECT_DOUBLE_EQ(cards[i]->presentation().alpha, 0) << "before its delay";
        advance(0.01 + 0.25);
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
    advance(2);

    controller_->beginAppearanceTransition(false, false);
    controller_->endAppearanceTransition();
    EXPECT_TRUE(controller_->Overlay()->Cards().empty());
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(second->superview(), nullptr);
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
        ui::Rect card;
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
    triangle.SetColor(ui::Color::systemRed());
    EXPECT_EQ(triangle.FillColor(), ui::Color::white());
    EXPECT_EQ(triangle.StoredColor(), ui::Color::systemRed());
}

} // namespace
} // namespace tavlo::shell
