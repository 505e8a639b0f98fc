/*
 * Checks the frames that anchor constraints give to real views. A fixture supplies a 400 by 300
 * root with one constraint-driven child; the tests tie anchors together, activate the constraints
 * and call layoutIfNeeded() before comparing frames with hand-computed rectangles. Many then
 * change a constant, an inset, a priority or a parent and lay out again, so incremental updates
 * are covered as well as the first solve. Some later tests deal with lifetime: views are removed
 * or destroyed while constraints still refer to them.
 */
#include "platform/ui/LayoutConstraint.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/View.h"

#include "UiTestSupport.h"

namespace tavlo::ui {
namespace {

using testing::ExpectRectNear;

// Expected numbers in the tests derive from the root's 400 by 300 frame, so changing that size
// means recomputing nearly every rectangle here.
class LayoutConstraintTest : public testing::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        root = std::make_shared<View>(Rect{0, 0, 400, 300});
        child = std::make_shared<View>();
        // Without this the child's own empty frame would be translated into constraints too, and
        // would compete with the ones a test activates.
        child->setTranslatesAutoresizingMaskIntoConstraints(false);
        root->addSubview(child);
    }
    std::shared_ptr<View> root, child;
};

// A fixed-size view, like a label or an image.
class SizedView : public View {
public:
    explicit SizedView(Size s) : size(s) { setTranslatesAutoresizingMaskIntoConstraints(false); }
    Size intrinsicContentSize() const override { return size; }
    // Public so that a test can change it in place; the change must be followed by
    // invalidateIntrinsicContentSize() for layout to take it up.
    Size size;
};

// Insets are given as top, left, bottom, right, so {10, 20, 30, 40} leaves x = 20, y = 10, width
// 400 - 20 - 40 = 340 and height 300 - 10 - 30 = 260.
TEST_F(LayoutConstraintTest, EdgesPinnedToMargins)
{
    root->setLayoutMargins({10, 20, 30, 40});
    auto& m = root->layoutMarginsGuide();
    LayoutConstraint::activate({child->leadingAnchor().constraintEqualTo(m.leadingAnchor()),
                                child->trailingAnchor().constraintEqualTo(m.trailingAnchor()),
                                child->topAnchor().constraintEqualTo(m.topAnchor()),
                                child->bottomAnchor().constraintEqualTo(m.bottomAnchor())});
    root->layoutIfNeeded();
    ExpectRectNear(child->frame(), {20, 10, 340, 260});
    // The same four constraints stay active; only the margins and the root's size change, and the
    // guide, held by reference, has to follow both.
    root->setLayoutMargins({0, 0, 0, 0});
    root->setFrame({0, 0, 200, 100});
    root->layoutIfNeeded();
    ExpectRectNear(child->frame(), {0, 0, 200, 100});
    ExpectRectNear(m.layoutFrame(), {0, 0, 200, 100});
}

// The centre lies at (200, 150), and the constant moves it down to 160. Half the size is then
// taken off: x = 200 - 50 = 150 and y = 160 - 25 = 135.
TEST_F(LayoutConstraintTest, CentringWithFixedSize)
{
    LayoutConstraint::activate({child->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
                                child->centerYAnchor().constraintEqualTo(root->centerYAnchor(), 10),
                                child->widthAnchor().constraintEqualToConstant(100),
                                child->heightAnchor().constraintEqualToConstant(50)});
    root->layoutIfNeeded();
    ExpectRectNear(child->frame(), {150, 135, 100, 50});
}

// One row of the table: width is the expected result of 400 * multiplier + constant.
struct MultiplierCase {
    double multiplier, constant, width;
};
class Multipliers : public LayoutConstraintTest,
                    public ::testing::WithParamInterface<MultiplierCase> {};

// The height depends on the child's own width, so the solver has to chain two relations: root
// width to child width, then child width to child height.
TEST_P(Multipliers, WidthFollowsTheSuperview)
{
    const auto c = GetParam();
    LayoutConstraint::activate(
        {child->widthAnchor().constraintEqualTo(root->widthAnchor(), c.multiplier, c.constant),
         child->heightAnchor().constraintEqualTo(child->widthAnchor(), 0.5, 0),
         child->leftAnchor().constraintEqualTo(root->leftAnchor()),
         child->topAnchor().constraintEqualTo(root->topAnchor())});
    root->layoutIfNeeded();
    ExpectRectNear(child->frame(), {0, 0, c.width, c.width / 2});
}

// The last two rows show that the constant is added after multiplying: 0.25 * 400 + 10 = 110 and 2
// * 400 - 500 = 300.
INSTANTIATE_TEST_SUITE_P(Table, Multipliers,
                         ::testing::Values(MultiplierCase{1, 0, 400}, MultiplierCase{0.5, 0, 200},
                                           MultiplierCase{0.25, 10, 110},
                                           MultiplierCase{2, -500, 300}));

// Two optional wishes meet required limits. The width wants 500 but may not exceed 400 - 20 = 380,
// and the leading edge wants 0 at priority 1 but must be at least 5, so each settles on its limit.
TEST_F(LayoutConstraintTest, InequalitiesAndPrioritiesDecide)
{
    auto preferred = child->widthAnchor().constraintEqualToConstant(500);
    preferred->setPriority(LayoutPriority::DefaultHigh);
    LayoutConstraint::activate(
        {preferred, child->widthAnchor().constraintLessThanOrEqualTo(root->widthAnchor(), -20),
         child->leadingAnchor().constraintGreaterThanOrEqualTo(root->leadingAnchor(), 5),
         child->leadingAnchor().constraintEqualTo(root->leadingAnchor())->withPriority(1),
         child->topAnchor().constraintEqualTo(root->topAnchor()),
         child->heightAnchor().constraintEqualToConstant(10)});
    root->layoutIfNeeded();
    ExpectRectNear(child->frame(), {5, 0, 380, 10});
    // A wish of 100 fits under the limit of 380, so it is now met exactly; the inequality only
    // matters when it is reached.
    preferred->setConstant(100);
    root->layoutIfNeeded();
    ExpectRectNear(child->frame(), {5, 0, 100, 10});
}

// Follows one set of constraints through edits while active. Edges at 10 and 390 give width 380;
// moving the left edge to 50 gives 390 - 50 = 340.
TEST_F(LayoutConstraintTest, DeactivateAndConstantChangesTakeEffect)
{
    auto left = child->leftAnchor().constraintEqualTo(root->leftAnchor(), 10);
    auto right = child->rightAnchor().constraintEqualTo(root->rightAnchor(), -10);
    LayoutConstraint::activate({left, right,
                                child->topAnchor().constraintEqualTo(root->topAnchor()),
                                child->heightAnchor().constraintEqualToConstant(20)});
    root->layoutIfNeeded();
    ExpectRectNear(child->frame(), {10, 0, 380, 20});
    left->setConstant(50);
    root->layoutIfNeeded();
    ExpectRectNear(child->frame(), {50, 0, 340, 20});
    // The right edge has to go before the fixed width arrives: with left at 50 and right at 390
    // both required, a width of 30 could not be satisfied.
    right->setActive(false);
    EXPECT_FALSE(right->isActive());
    auto width = child->widthAnchor().constraintEqualToConstant(30);
    width->setActive(true);
    root->layoutIfNeeded();
    ExpectRectNear(child->frame(), {50, 0, 30, 20});
    LayoutConstraint::deactivate({left, width});
    EXPECT_FALSE(left->isActive());
}

// Two required widths cannot both hold. The one activated first keeps its value and the later one
// is dropped, so the frame is 100 wide, not 200.
TEST_F(LayoutConstraintTest, RequiredConflictBreaksTheNewConstraintWithALogLine)
{
    auto recording = std::make_shared<base::RecordingLoggerFactory>();
    auto previous = base::FallbackLoggerFactory();
    // The fallback factory is process-wide state, so the previous one is saved and put back before
    // the checks; otherwise later tests would log into this recorder.
    base::SetFallbackLoggerFactory(recording);
    LayoutConstraint::activate({child->widthAnchor().constraintEqualToConstant(100),
                                child->heightAnchor().constraintEqualToConstant(10),
                                child->leftAnchor().constraintEqualTo(root->leftAnchor()),
                                child->topAnchor().constraintEqualTo(root->topAnchor())});
    auto conflicting = child->widthAnchor().constraintEqualToConstant(200);
    // The identifier is what the log line is searched for below, so it must be set before the
    // conflict is reported.
    conflicting->setIdentifier("too-wide");
    conflicting->setActive(true);
    root->layoutIfNeeded();
    base::SetFallbackLoggerFactory(previous);
    ExpectRectNear(child->frame(), {0, 0, 100, 10});
    // The count belongs to the shared engine, not to this root, so 1 holds only while no other
    // constraint is counted as broken.
    EXPECT_EQ(LayoutEngine::shared().brokenCount(), 1u);
    EXPECT_TRUE(recording->Contains("too-wide"));
}

// A view placed by its frame can serve as an anchor for constrained ones. Its bottom is 40 + 60 =
// 100, so the child starts 8 lower at y = 108 and copies x = 30 and width 100.
TEST_F(LayoutConstraintTest, TranslatedFramesSitBesideConstrainedViews)
{
    auto manual = std::make_shared<View>(Rect{30, 40, 100, 60});
    root->addSubview(manual);
    LayoutConstraint::activate({child->topAnchor().constraintEqualTo(manual->bottomAnchor(), 8),
                                child->leadingAnchor().constraintEqualTo(manual->leadingAnchor()),
                                child->widthAnchor().constraintEqualTo(manual->widthAnchor()),
                                child->heightAnchor().constraintEqualToConstant(20)});
    root->layoutIfNeeded();
    ExpectRectNear(child->frame(), {30, 108, 100, 20});
    // Setting a frame by hand has to reach the dependent view: the bottom is now 50, so the child
    // moves to y = 58 and narrows to 50.
    manual->setFrame({0, 0, 50, 50});
    root->layoutIfNeeded();
    ExpectRectNear(child->frame(), {0, 58, 50, 20});
    // A constrained view inside a manually placed one is placed in its parent's coordinates.
    auto inner = std::make_shared<View>();
    inner->setTranslatesAutoresizingMaskIntoConstraints(false);
    manual->addSubview(inner);
    LayoutConstraint::activate({inner->trailingAnchor().constraintEqualTo(manual->trailingAnchor()),
                                inner->bottomAnchor().constraintEqualTo(manual->bottomAnchor()),
                                inner->widthAnchor().constraintEqualToConstant(10),
                                inner->heightAnchor().constraintEqualToConstant(10)});
    root->layoutIfNeeded();
    // Measured inside the 50 by 50 parent: 50 - 10 = 40 on both axes.
    ExpectRectNear(inner->frame(), {40, 40, 10, 10});
}

// Neither view has a width constraint, so their widths come from intrinsic sizes weighed by
// priority. Hugging resists growth beyond that size and compression resistance resists shrinking
// below it.
TEST_F(LayoutConstraintTest, IntrinsicSizesHugAndResist)
{
    auto a = std::make_shared<SizedView>(Size{100, 20});
    auto b = std::make_shared<SizedView>(Size{80, 20});
    root->addSubview(a);
    root->addSubview(b);
    // a and b share a 400 wide row: the one hugging less stretches.
    b->setContentHuggingPriority(LayoutPriority::DefaultLow + 1, LayoutAxis::Horizontal);
    LayoutConstraint::activate({a->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
                                b->leadingAnchor().constraintEqualTo(a->trailingAnchor()),
                                b->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
                                a->topAnchor().constraintEqualTo(root->topAnchor()),
                                b->topAnchor().constraintEqualTo(root->topAnchor())});
    root->layoutIfNeeded();
    // The natural widths total 180, which leaves 220 spare. It all goes to a: 100 + 220 = 320,
    // while b stays at 80.
    ExpectRectNear(a->frame(), {0, 0, 320, 20});
    ExpectRectNear(b->frame(), {320, 0, 80, 20});
    // Too narrow: the one resisting less is compressed.
    root->setFrame({0, 0, 150, 300});
    a->setContentCompressionResistancePriority(LayoutPriority::DefaultHigh + 1,
                                               LayoutAxis::Horizontal);
    // The row is 30 short of 180. Now a resists more, so b gives up all 30 and ends at 50.
    root->layoutIfNeeded();
    ExpectRectNear(a->frame(), {0, 0, 100, 20});
    ExpectRectNear(b->frame(), {100, 0, 50, 20});
    b->size = {30, 20};
    // Writing the size field alone tells the layout nothing; this call makes it ask for the
    // intrinsic size again.
    b->invalidateIntrinsicContentSize();
    root->layoutIfNeeded();
    // Room again: b hugs its new size and a, hugging less, takes the rest.
    ExpectRectNear(a->frame(), {0, 0, 120, 20});
    ExpectRectNear(b->frame(), {120, 0, 30, 20});
    // Asking b alone for its fitting size returns the intrinsic size, independent of the row it
    // sits in.
    EXPECT_EQ(b->systemLayoutSizeFitting({0, 0}), (Size{30, 20}));
}

// The fitting size is solved from the content outwards: 120 + 16 + 16 = 152 wide and 30 + 8 + 8 =
// 46 high, although the card's frame is only 10 by 10.
TEST_F(LayoutConstraintTest, FittingSizeOfAContainerFollowsItsContent)
{
    auto card = std::make_shared<View>(Rect{0, 0, 10, 10});
    root->addSubview(card);
    auto label = std::make_shared<SizedView>(Size{120, 30});
    card->addSubview(label);
    LayoutConstraint::activate(
        {label->leadingAnchor().constraintEqualTo(card->leadingAnchor(), 16),
         label->trailingAnchor().constraintEqualTo(card->trailingAnchor(), -16),
         label->topAnchor().constraintEqualTo(card->topAnchor(), 8),
         label->bottomAnchor().constraintEqualTo(card->bottomAnchor(), -8)});
    EXPECT_EQ(card->systemLayoutSizeFitting({0, 0}), (Size{152, 46}));
    // A required width of 300 overrides the content's 152, while the weakly held height of 0
    // yields to the 46 the content needs.
    EXPECT_EQ(card->systemLayoutSizeFitting({300, 0}, LayoutPriority::Required,
                                            LayoutPriority::FittingSizeLevel),
              (Size{300, 46}));
    // The card keeps its own frame afterwards.
    root->layoutIfNeeded();
    ExpectRectNear(card->frame(), {0, 0, 10, 10});
}

// Constraints can outlive the views they name. Removal from the tree deactivates them, and
// destruction clears the item pointers so that a later activation can be refused.
TEST_F(LayoutConstraintTest, DestroyedItemsDeactivateTheirConstraints)
{
    auto other = std::make_shared<View>();
    other->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(other);
    auto c = other->widthAnchor().constraintEqualTo(child->widthAnchor());
    c->setActive(true);
    EXPECT_TRUE(c->isActive());
    // Created but not activated, so removal has nothing to deactivate here; it must still lose its
    // item once the view is destroyed.
    auto inactive = child->heightAnchor().constraintEqualTo(other->heightAnchor());
    other->removeFromSuperview();
    EXPECT_FALSE(c->isActive()); // it crossed out of the removed view
    // The root gave up its reference on removal, so this drops the last one and destroys the view.
    other.reset();
    EXPECT_EQ(c->firstItem(), nullptr);
    EXPECT_EQ(inactive->secondItem(), nullptr);
    inactive->setActive(true); // refused: nothing dangles
    EXPECT_FALSE(inactive->isActive());
    root->layoutIfNeeded();
}

// The test for each constraint is whether both ends lie in the removed subtree. toRoot reaches
// outside and is deactivated; inside links two members and ownWidth has a single item, so both
// survive the move.
TEST_F(LayoutConstraintTest, RemovingAViewDeactivatesConstraintsThatLeaveItsSubtree)
{
    auto inner = std::make_shared<View>();
    inner->setTranslatesAutoresizingMaskIntoConstraints(false);
    child->addSubview(inner);
    auto toRoot = child->topAnchor().constraintEqualTo(root->topAnchor());
    auto inside = inner->leadingAnchor().constraintEqualTo(child->leadingAnchor(), 4);
    auto ownWidth = child->widthAnchor().constraintEqualToConstant(50);
    LayoutConstraint::activate({toRoot, inside, ownWidth});
    child->removeFromSuperview();
    EXPECT_FALSE(toRoot->isActive());
    EXPECT_TRUE(inside->isActive());
    EXPECT_TRUE(ownWidth->isActive());
    // Placed elsewhere, it lays out by the constraints it kept.
    auto other = std::make_shared<View>(Rect{0, 0, 100, 100});
    other->addSubview(child);
    // No width is given here: the 50 in the expected frame comes from ownWidth, and the inner
    // view's x of 4 from inside.
    LayoutConstraint::activate({child->topAnchor().constraintEqualTo(other->topAnchor(), 10),
                                child->leadingAnchor().constraintEqualTo(other->leadingAnchor()),
                                child->heightAnchor().constraintEqualToConstant(20)});
    other->layoutIfNeeded();
    ExpectRectNear(child->frame(), {0, 10, 50, 20});
    EXPECT_NEAR(inner->frame().origin.x, 4, 1e-9);
}

// Insets of 20 at the top and 10 at the bottom leave 300 - 30 = 270 for a child pinned to both
// edges.
TEST_F(LayoutConstraintTest, SafeAreaGuideFollowsTheRootInsets)
{
    root->setSafeAreaInsetsForRoot({20, 0, 10, 0});
    auto& safe = root->safeAreaLayoutGuide();
    LayoutConstraint::activate({child->topAnchor().constraintEqualTo(safe.topAnchor()),
                                child->bottomAnchor().constraintEqualTo(safe.bottomAnchor()),
                                child->leadingAnchor().constraintEqualTo(safe.leadingAnchor()),
                                child->widthAnchor().constraintEqualToConstant(10)});
    root->layoutIfNeeded();
    ExpectRectNear(child->frame(), {0, 20, 10, 270});
    // The guide was fetched once and its constraints are untouched, so clearing the insets alone
    // must bring back the full height.
    root->setSafeAreaInsetsForRoot({0, 0, 0, 0});
    root->layoutIfNeeded();
    ExpectRectNear(child->frame(), {0, 0, 10, 300});
}

} // namespace
} // namespace tavlo::ui
