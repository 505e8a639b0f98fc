/*
 * Checks where a stack view puts its arranged views and how large it reports itself to be. One
 * parameterized test covers the distributions and alignments at a given stack length; the others
 * cover hidden views, custom spacing and stacks whose size comes from layout constraints. Views
 * with a fixed intrinsic size stand in for real content, so each expected frame can be worked out
 * by hand. The constraint solver is one shared object, so the tests without a fixture reset it
 * before building any views.
 */
#include "platform/ui/StackView.h"
#include "platform/ui/LayoutConstraint.h"

#include "UiTestSupport.h"

namespace tavlo::ui {
namespace {

using testing::ExpectRectNear;

// A view whose intrinsic size is whatever the test gives it; it sets no frame itself, so its final
// size shows what the stack decided.
class Fixed : public View {
public:
    explicit Fixed(Size s) : size(s) {}
    Size intrinsicContentSize() const override { return size; }
    Size size;
};

struct DistributionCase {
    const char* name;
    StackViewDistribution distribution;
    StackViewAlignment alignment;
    // Width given to the stack. The views and gaps need 40 + 60 + 100 + 2 * 10 = 220, so a larger
    // value leaves room to hand out and a smaller one forces a view to shrink.
    double length;
    // Expected x and width of the three views (sizes 40x10, 60x20, 100x30, spacing 10).
    std::vector<std::pair<double, double>> xw;
    // Expected y and height in a stack 40 high. Centred views sit at half the leftover height, (40
    // - 10) / 2 = 15 for the first; trailing ones use all of it, 40 - 10 = 30.
    std::vector<std::pair<double, double>> yh;
};

// Joins the UI fixture with gtest's parameter support, so each table row runs as a test of its own
// with fresh set-up.
class Distributions : public testing::UiTest,
                      public ::testing::WithParamInterface<DistributionCase> {};

TEST_P(Distributions, PlaceArrangedViews)
{
    const auto& c = GetParam();
    auto stack = std::make_shared<StackView>();
    std::vector<std::shared_ptr<Fixed>> views = {std::make_shared<Fixed>(Size{40, 10}),
                                                 std::make_shared<Fixed>(Size{60, 20}),
                                                 std::make_shared<Fixed>(Size{100, 30})};
    // The middle one stretches first under fill.
    views[1]->setContentHuggingPriority(200, LayoutAxis::Horizontal);
    for (auto& v : views)
        stack->addArrangedSubview(v);
    stack->setSpacing(10);
    stack->setDistribution(c.distribution);
    stack->setAlignment(c.alignment);
    // The frame is set directly, so the stack has to fit its views to this length and not to its
    // own content size.
    stack->setFrame({0, 0, c.length, 40});
    stack->layoutIfNeeded();
    for (std::size_t i = 0; i < 3; ++i) {
        // The index is streamed so that a failure tells which of the three views is off.
        EXPECT_NEAR(views[i]->frame().origin.x, c.xw[i].first, 1e-6) << i;
        EXPECT_NEAR(views[i]->frame().size.width, c.xw[i].second, 1e-6) << i;
        EXPECT_NEAR(views[i]->frame().origin.y, c.yh[i].first, 1e-6) << i;
        EXPECT_NEAR(views[i]->frame().size.height, c.yh[i].second, 1e-6) << i;
    }
}

using D = StackViewDistribution;
using A = StackViewAlignment;
// Under fill alignment the intrinsic heights 10, 20 and 30 give way to the full 40 of the stack.
const std::vector<std::pair<double, double>> kFillCross = {{0, 40}, {0, 40}, {0, 40}};

// Fill at 300 has 80 to spare and the middle view takes it: 60 + 80 = 140. At 200 it is 20 short
// and the first view shrinks to 20. Equal widths are (320 - 20) / 3 = 100. Proportional widths
// share 400 in the ratio of 200 natural points, so each doubles. Equal spacing splits 300 - 200 =
// 100 into two gaps of 50. Equal centering at 330 has outer centres at 20 and 280, so the middle
// centre is 150 and its x is 150 - 30 = 120.
INSTANTIATE_TEST_SUITE_P(
    Table, Distributions,
    ::testing::Values(
        DistributionCase{
            "Fill", D::Fill, A::Fill, 300, {{0, 40}, {50, 140}, {200, 100}}, kFillCross},
        DistributionCase{
            "FillCompresses", D::Fill, A::Fill, 200, {{0, 20}, {30, 60}, {100, 100}}, kFillCross},
        DistributionCase{"FillEqually",
                         D::FillEqually,
                         A::Fill,
                         320,
                         {{0, 100}, {110, 100}, {220, 100}},
                         kFillCross},
        DistributionCase{"FillProportionally",
                         D::FillProportionally,
                         A::Fill,
                         420,
                         {{0, 80}, {90, 120}, {220, 200}},
                         kFillCross},
        DistributionCase{"EqualSpacing",
                         D::EqualSpacing,
                         A::Fill,
                         300,
                         {{0, 40}, {90, 60}, {200, 100}},
                         kFillCross},
        DistributionCase{"EqualCentering",
                         D::EqualCentering,
                         A::Fill,
                         330,
                         {{0, 40}, {120, 60}, {230, 100}},
                         kFillCross},
        DistributionCase{"AlignLeading",
                         D::Fill,
                         A::Leading,
                         220,
                         {{0, 40}, {50, 60}, {120, 100}},
                         {{0, 10}, {0, 20}, {0, 30}}},
        DistributionCase{"AlignCenter",
                         D::Fill,
                         A::Center,
                         220,
                         {{0, 40}, {50, 60}, {120, 100}},
                         {{15, 10}, {10, 20}, {5, 30}}},
        DistributionCase{"AlignTrailing",
                         D::Fill,
                         A::Trailing,
                         220,
                         {{0, 40}, {50, 60}, {120, 100}},
                         {{30, 10}, {20, 20}, {10, 30}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StackViewCollapse, HiddenArrangedViewsTakeNoSpaceOrSpacing)
{
    LayoutEngine::shared().resetForTesting();
    auto a = std::make_shared<Fixed>(Size{10, 20});
    auto b = std::make_shared<Fixed>(Size{10, 30});
    auto c = std::make_shared<Fixed>(Size{10, 40});
    auto stack = std::make_shared<StackView>(std::vector<std::shared_ptr<View>>{a, b, c});
    stack->setAxis(LayoutAxis::Vertical);
    stack->setSpacing(5);
    stack->setAlignment(StackViewAlignment::Leading);
    // Heights plus two gaps: 20 + 30 + 40 + 2 * 5 = 100; the width is that of the widest view.
    EXPECT_EQ(stack->intrinsicContentSize(), (Size{10, 100}));
    b->setHidden(true);
    // Hiding b drops its 30 points and one of the gaps: 20 + 5 + 40 = 65.
    EXPECT_EQ(stack->intrinsicContentSize(), (Size{10, 65}));
    stack->setFrame({0, 0, 50, 65});
    stack->layoutIfNeeded();
    // c moves up to directly follow a and one gap, 20 + 5 = 25, and leading alignment keeps it 10
    // wide in a stack of 50.
    ExpectRectNear(c->frame(), {0, 25, 10, 40});
    b->setHidden(false);
    stack->setCustomSpacing(0, a.get());
    // The custom spacing replaces just the gap after a: 20 + 0 + 30 + 5 + 40 = 95.
    EXPECT_EQ(stack->intrinsicContentSize(), (Size{10, 95}));
    stack->removeArrangedSubview(b.get());
    // The zero gap belongs to a, so it now lies between a and c: 20 + 0 + 40 = 60.
    EXPECT_EQ(stack->intrinsicContentSize(), (Size{10, 60}));
    EXPECT_EQ(b->superview(), stack.get()); // still a subview, no longer arranged
}

TEST(StackViewConstraints, StacksSizeToContentAndHonourSizeConstraints)
{
    LayoutEngine::shared().resetForTesting();
    auto root = std::make_shared<View>(Rect{0, 0, 400, 400});
    auto icon = std::make_shared<View>();
    auto title = std::make_shared<Fixed>(Size{120, 20});
    auto stack = std::make_shared<StackView>(std::vector<std::shared_ptr<View>>{icon, title});
    stack->setSpacing(8);
    stack->setAlignment(StackViewAlignment::Center);
    stack->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(stack);
    // The plain icon has no content size to offer, so its size comes from constraints. The stack
    // gets a position but no size, which it must derive from its content.
    LayoutConstraint::activate({icon->widthAnchor().constraintEqualToConstant(24),
                                icon->heightAnchor().constraintEqualToConstant(24),
                                stack->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 16),
                                stack->topAnchor().constraintEqualTo(root->topAnchor(), 16)});
    root->layoutIfNeeded();
    // Width is 24 + 8 + 120 = 152 and height that of the taller view, 24. The title therefore
    // starts at x 24 + 8 = 32 and is centred at y (24 - 20) / 2 = 2.
    ExpectRectNear(stack->frame(), {16, 16, 152, 24});
    ExpectRectNear(icon->frame(), {0, 0, 24, 24});
    ExpectRectNear(title->frame(), {32, 2, 120, 20});
}

} // namespace
} // namespace tavlo::ui

namespace tavlo::ui {
namespace {

TEST(StackViewConstraints, NestedStacksInsidePinnedCardsMeasure)
{
    // Cards (a row of a sized image and a column of texts, pinned inside with insets) stacked
    // in a column: measuring them mixes near-required and weak strengths in one solve.
    LayoutEngine::shared().resetForTesting();
    auto root = std::make_shared<View>(Rect{0, 0, 400, 700});
    std::vector<std::shared_ptr<View>> cards;
    for (int i = 0; i < 3; ++i) {
        auto card = std::make_shared<View>();
        auto image = std::make_shared<View>();
        auto texts = std::make_shared<StackView>(std::vector<std::shared_ptr<View>>{
            std::make_shared<Fixed>(Size{150, 20}), std::make_shared<Fixed>(Size{200, 36})});
        texts->setAxis(LayoutAxis::Vertical);
        texts->setSpacing(4);
        auto row = std::make_shared<StackView>(std::vector<std::shared_ptr<View>>{image, texts});
        row->setSpacing(12);
        row->setAlignment(StackViewAlignment::Center);
        row->setTranslatesAutoresizingMaskIntoConstraints(false);
        card->addSubview(row);
        // Trailing and bottom constants are negative because the row's edges lie 12 points before
        // the card's. No height is given to the card, so it has to follow from the row through
        // these pins.
        LayoutConstraint::activate(
            {image->widthAnchor().constraintEqualToConstant(56),
             image->heightAnchor().constraintEqualToConstant(56),
             row->leadingAnchor().constraintEqualTo(card->leadingAnchor(), 12),
             row->trailingAnchor().constraintEqualTo(card->trailingAnchor(), -12),
             row->topAnchor().constraintEqualTo(card->topAnchor(), 12),
             row->bottomAnchor().constraintEqualTo(card->bottomAnchor(), -12)});
        cards.push_back(card);
    }
    auto column = std::make_shared<StackView>(cards);
    column->setAxis(LayoutAxis::Vertical);
    column->setSpacing(14);
    column->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(column);
    LayoutConstraint::activate(
        {column->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 20),
         column->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -20),
         column->topAnchor().constraintEqualTo(root->topAnchor(), 30)});
    // An exception from the solver ends the test here, since the frames below would mean nothing
    // after it.
    ASSERT_NO_THROW(root->layoutIfNeeded());
    // The texts are 20 + 4 + 36 = 60 high, more than the image's 56, so a card is 60 + 2 * 12 =
    // 84. The second card starts at 84 + 14 = 98, and the column is 3 * 84 + 2 * 14 = 280 high and
    // 400 - 2 * 20 = 360 wide.
    ExpectRectNear(cards[1]->frame(), {0, 98, 360, 84});
    ExpectRectNear(column->frame(), {20, 30, 360, 280});
}

} // namespace
} // namespace tavlo::ui

namespace tavlo::ui {
namespace {

TEST(StackViewConstraints, ViewsWithFixedLengthsNeitherStretchNorShrink)
{
    LayoutEngine::shared().resetForTesting();
    auto icon = std::make_shared<View>();
    auto text = std::make_shared<Fixed>(Size{100, 20});
    auto stack = std::make_shared<StackView>(std::vector<std::shared_ptr<View>>{icon, text});
    stack->setSpacing(10);
    icon->widthAnchor().constraintEqualToConstant(30)->setActive(true);
    // One stack is laid out twice, first with room to spare and then too narrow. The icon keeps 30
    // and the gap 10, so the text gets 300 - 40 = 260, then 100 - 40 = 60, which is below its
    // natural 100.
    for (double width : {300.0, 100.0}) {
        stack->setFrame({0, 0, width, 40});
        stack->layoutIfNeeded();
        EXPECT_NEAR(icon->frame().size.width, 30, 1e-6) << width;
        EXPECT_NEAR(text->frame().size.width, width - 40, 1e-6) << width;
    }
}

} // namespace
} // namespace tavlo::ui
