/*
 * Pins down the geometry, touch handling and change tracking of the view tree with small
 * hand-built hierarchies, and the mapping of raw numbers to blur styles. Expected values are
 * mostly given in root coordinates or read from an ancestor, because changes below are reported
 * upwards. Steps within a test build on each other, so moving or removing one can change the
 * numbers expected after it.
 */
#include "platform/ui/View.h"
#include "platform/ui/VisualEffectView.h"

#include "UiTestSupport.h"

#include <functional>
#include <numbers>

namespace tavlo::ui {
namespace {

class ViewTest : public testing::UiTest {};

std::shared_ptr<View> Make(Rect frame, int tag = 0)
{
    auto v = std::make_shared<View>(frame);
    v->setTag(tag);
    return v;
}

TEST_F(ViewTest, HierarchyOrderAndTags)
{
    auto root = Make({0, 0, 100, 100}, 1);
    auto a = Make({}, 2), b = Make({}, 3), c = Make({}, 4);
    root->addSubview(a);
    root->addSubview(b);
    // Index 0 is the back and the last index the front. The order is c a b here, a b c after
    // bringing c forward, b a c after sending b back, and a b c again once b is put above a.
    root->insertSubview(c, 0);
    ASSERT_EQ(root->subviews().size(), 3u);
    EXPECT_EQ(root->subviews()[0], c);
    root->bringSubviewToFront(c.get());
    EXPECT_EQ(root->subviews().back(), c);
    root->sendSubviewToBack(b.get());
    EXPECT_EQ(root->subviews().front(), b);
    root->insertSubviewAbove(b, a.get()); // reorder within the same parent
    EXPECT_EQ(root->subviews()[0], a);
    EXPECT_EQ(root->subviews()[1], b);
    auto grandchild = Make({}, 7);
    b->addSubview(grandchild);
    EXPECT_EQ(root->viewWithTag(7), grandchild.get());
    EXPECT_EQ(root->viewWithTag(99), nullptr);
    EXPECT_TRUE(grandchild->isDescendantOf(root.get()));
    // Moving a view re-parents it; adding an ancestor to its descendant is refused.
    a->addSubview(grandchild);
    EXPECT_TRUE(b->subviews().empty());
    EXPECT_EQ(grandchild->superview(), a.get());
    // Accepting root here would close a loop of superviews, so the call must leave root without
    // one.
    grandchild->addSubview(root);
    EXPECT_EQ(root->superview(), nullptr);
    grandchild->removeFromSuperview();
    EXPECT_EQ(grandchild->superview(), nullptr);
    EXPECT_TRUE(a->subviews().empty());
}

TEST_F(ViewTest, FrameBoundsCenterStayConsistent)
{
    auto v = Make({10, 20, 100, 50});
    EXPECT_EQ(v->center(), (Point{60, 45}));
    v->setCenter({100, 100});
    EXPECT_EQ(v->frame(), Rect(50, 75, 100, 50));
    // Resizing the bounds keeps the centre at (100, 100), so the frame starts at 100 - 20 and 100
    // - 10. The bounds origin of (5, 6) does not move the frame.
    v->setBounds({5, 6, 40, 20});
    EXPECT_EQ(v->frame(), Rect(80, 90, 40, 20));
    EXPECT_EQ(v->bounds(), Rect(5, 6, 40, 20));
}

TEST_F(ViewTest, ConvertsPointsThroughOffsetsScrollingAndTransforms)
{
    auto root = Make({0, 0, 400, 400});
    auto parent = Make({100, 50, 200, 200});
    auto child = Make({10, 10, 20, 20});
    root->addSubview(parent);
    parent->addSubview(child);
    EXPECT_EQ(child->convertPointTo({0, 0}, root.get()), (Point{110, 60}));
    // The bounds origin is subtracted on the way out: 50 + 10 - 30 gives 30, where the unscrolled
    // parent gave 60.
    parent->setBounds({0, 30, 200, 200}); // scrolled down by 30
    EXPECT_EQ(child->convertPointTo({0, 0}, root.get()), (Point{110, 30}));
    EXPECT_EQ(child->convertPointFrom({110, 30}, root.get()), (Point{0, 0}));
    parent->setBounds({0, 0, 200, 200});
    // The child's origin lies 90 points left of and above the middle of the parent's bounds.
    // Doubled, that is 180, so 200 - 180 and 150 - 180 give (20, -30). Converting to null ends in
    // the same space as root here.
    parent->setTransform(AffineTransform::scale(2, 2)); // about the centre (200, 150)
    const Point p = child->convertPointTo({0, 0}, nullptr);
    EXPECT_NEAR(p.x, 20, 1e-9);
    EXPECT_NEAR(p.y, -30, 1e-9);
    const Point back = child->convertPointFrom(p, nullptr);
    EXPECT_NEAR(back.x, 0, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
}

TEST_F(ViewTest, HitTestFindsTheFrontmostInteractiveView)
{
    auto root = Make({0, 0, 300, 300}, 1);
    auto back = Make({0, 0, 200, 200}, 2);
    auto front = Make({100, 100, 100, 100}, 3);
    auto inner = Make({10, 10, 30, 30}, 4);
    root->addSubview(back);
    root->addSubview(front);
    front->addSubview(inner);
    struct Case {
        Point p;
        int tag;
    };
    // Front covers 100 to 200 on both axes and inner 110 to 140. So (150, 150) misses inner, (115,
    // 115) hits it, and (199.5, 199.5) lies in both back and front, where the later sibling wins.
    const std::vector<Case> cases = {
        {{50, 50}, 2}, {{150, 150}, 3}, {{115, 115}, 4}, {{250, 250}, 1}, {{199.5, 199.5}, 3}};
    for (auto c : cases) {
        View* hit = root->hitTest(c.p);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->tag(), c.tag) << c.p.x << "," << c.p.y;
    }
    front->setHidden(true);
    EXPECT_EQ(root->hitTest({150, 150})->tag(), 2);
    front->setHidden(false);
    // Switching off interaction, like the zero alpha below, takes the whole subtree out: a point
    // over inner now reaches back.
    front->setUserInteractionEnabled(false);
    EXPECT_EQ(root->hitTest({115, 115})->tag(), 2);
    front->setUserInteractionEnabled(true);
    front->setAlpha(0);
    EXPECT_EQ(root->hitTest({115, 115})->tag(), 2);
    EXPECT_EQ(root->hitTest({-1, 5}), nullptr);
}

TEST_F(ViewTest, TintColorIsInheritedUntilSet)
{
    auto root = Make({});
    auto child = Make({});
    root->addSubview(child);
    EXPECT_EQ(child->tintColor(), Color::systemBlue());
    root->setTintColor(Color::systemRed());
    EXPECT_EQ(child->tintColor(), Color::systemRed());
    child->setTintColor(Color::black());
    EXPECT_EQ(child->tintColor(), Color::black());
}

TEST_F(ViewTest, ChangesDamageTheirRectsInRootCoordinates)
{
    auto root = Make({0, 0, 500, 500});
    auto parent = Make({100, 100, 200, 200});
    auto child = Make({10, 10, 20, 20});
    root->addSubview(parent);
    parent->addSubview(child);
    // Building the tree leaves damage of its own. Taking it also clears it, so the rects read
    // later come from one change at a time.
    root->takeDamage();
    EXPECT_FALSE(root->hasDamage());
    child->setBackgroundColor(Color::systemRed());
    auto damage = root->takeDamage();
    ASSERT_EQ(damage.size(), 1u);
    EXPECT_EQ(damage[0], Rect(110, 110, 20, 20));
    child->setFrame({50, 10, 20, 20}); // old and new places
    damage = root->takeDamage();
    // The old place spans 110 to 130 and the new one 150 to 170. They may arrive as one rect or
    // several, so their union is compared: 110 to 170, which is 60 wide.
    Rect all;
    for (auto& r : damage)
        all = all.unionWith(r);
    EXPECT_EQ(all, Rect(110, 110, 60, 20));
    child->setNeedsDisplayInRect({0, 0, 5, 5});
    damage = root->takeDamage();
    ASSERT_EQ(damage.size(), 1u);
    EXPECT_EQ(damage[0], Rect(150, 110, 5, 5));
}

TEST_F(ViewTest, ContentVersionsGrowWithChangesInsideButNotWithMoves)
{
    auto root = Make({0, 0, 500, 500});
    auto cell = Make({100, 100, 200, 200});
    auto child = Make({10, 10, 20, 20});
    root->addSubview(cell);
    cell->addSubview(child);
    // Runs one change and tells whether the version of cell stayed the same. The calls share
    // state: one step takes child out, and the next must add it back before the grandchild step
    // can reach cell.
    auto unchanged = [&](const std::function<void()>& change) {
        const auto before = cell->contentVersion();
        change();
        return cell->contentVersion() == before;
    };
    // How cell is placed in its parent is not part of its content, so its own frame, alpha and
    // transform do not count. The frame of child and the alpha of grandchild do, as they alter
    // what is seen inside cell.
    EXPECT_TRUE(unchanged([&] { cell->setFrame({120, 100, 200, 200}); }));
    EXPECT_TRUE(unchanged([&] { cell->setAlpha(0.5); }));
    EXPECT_TRUE(unchanged([&] { cell->setTransform(AffineTransform::scale(2, 2)); }));
    EXPECT_TRUE(unchanged([&] { root->setBackgroundColor(Color::systemRed()); }));
    EXPECT_FALSE(unchanged([&] { child->setBackgroundColor(Color::systemRed()); }));
    EXPECT_FALSE(unchanged([&] { child->setFrame({0, 10, 20, 20}); }));
    EXPECT_FALSE(unchanged([&] { child->setNeedsDisplay(); }));
    EXPECT_FALSE(unchanged([&] { child->setNeedsDisplayInRect({0, 0, 2, 2}); }));
    EXPECT_FALSE(unchanged([&] { child->setHidden(true); }));
    EXPECT_FALSE(unchanged([&] { cell->layer().setBorderWidth(2); }));
    EXPECT_FALSE(unchanged([&] { child->removeFromSuperview(); }));
    EXPECT_FALSE(unchanged([&] { cell->addSubview(child); }));
    auto grandchild = Make({0, 0, 5, 5});
    child->addSubview(grandchild);
    EXPECT_FALSE(unchanged([&] { grandchild->setAlpha(0.2); }));
    // The root changes with everything below it.
    const auto rootBefore = root->contentVersion();
    cell->setFrame({0, 0, 200, 200});
    EXPECT_GT(root->contentVersion(), rootBefore);
}

TEST_F(ViewTest, SafeAreaInsetsAreClippedToEachView)
{
    auto root = Make({0, 0, 400, 800});
    // The bottom inset begins at 800 - 34 = 766 and footer ends at 780, hence its 14. Middle
    // touches neither inset and gets zero.
    root->setSafeAreaInsetsForRoot({44, 0, 34, 0});
    auto header = Make({0, 0, 400, 100});
    auto middle = Make({0, 200, 400, 100});
    auto footer = Make({0, 760, 400, 20}); // 14 of its 20 points lie in the bottom inset
    for (auto& v : {header, middle, footer})
        root->addSubview(v);
    EXPECT_EQ(header->safeAreaInsets(), (EdgeInsets{44, 0, 0, 0}));
    EXPECT_EQ(middle->safeAreaInsets(), (EdgeInsets{}));
    EXPECT_EQ(footer->safeAreaInsets(), (EdgeInsets{0, 0, 14, 0}));
}

class TouchRecorder : public View {
public:
    using View::View;
    void touchesBegan(const std::vector<Touch*>& t) override
    {
        log += "b";
        last = t[0]->locationInView(this);
    }
    void touchesMoved(const std::vector<Touch*>&) override { log += "m"; }
    void touchesEnded(const std::vector<Touch*>&) override { log += "e"; }
    void touchesCancelled(const std::vector<Touch*>&) override { log += "c"; }
    std::string log;
    Point last;
};

TEST_F(ViewTest, UnhandledTouchesTravelToTheSuperview)
{
    auto parent = std::make_shared<TouchRecorder>(Rect{0, 0, 100, 100});
    auto child = Make({10, 10, 50, 50});
    parent->addSubview(child);
    Touch touch;
    touch.windowLocation = {20, 30};
    std::vector<Touch*> list{&touch};
    // Child is a plain View, whose handlers pass the touches on. The recorded location is (20, 30)
    // because parent sits at the origin; in the space of child it would be (10, 20).
    child->touchesBegan(list);
    child->touchesMoved(list);
    child->touchesEnded(list);
    EXPECT_EQ(parent->log, "bme");
    EXPECT_EQ(parent->last, (Point{20, 30}));
}

} // namespace
} // namespace tavlo::ui

namespace tavlo::ui {
namespace {

TEST(BlurEffect, RawValuesMapToStyles)
{
    const std::vector<std::pair<int, BlurStyle>> cases = {
        {0, BlurStyle::ExtraLight},
        {1, BlurStyle::Light},
        {2, BlurStyle::Dark},
        {3, BlurStyle::ExtraDark},
        {5, BlurStyle::Prominent},
        {17, BlurStyle::SystemThinMaterialDark},
        {20, BlurStyle::SystemChromeMaterialDark}};
    for (auto [raw, style] : cases)
        EXPECT_EQ(BlurEffect::fromRawValue(raw).style, style) << raw;
    // Values on both sides of the range must throw instead of turning into a style that does not
    // exist.
    for (int bad : {-1, 21, 1000})
        EXPECT_THROW(BlurEffect::fromRawValue(bad), std::invalid_argument) << bad;
    // Dark styles tint dark, light ones light.
    EXPECT_LT(BlurEffect{BlurStyle::Dark}.tint().red, 0.5);
    EXPECT_GT(BlurEffect{BlurStyle::Light}.tint().red, 0.5);
    EXPECT_LT(BlurEffect{BlurStyle::SystemThinMaterialDark}.tint().red, 0.5);
}

} // namespace
} // namespace tavlo::ui
