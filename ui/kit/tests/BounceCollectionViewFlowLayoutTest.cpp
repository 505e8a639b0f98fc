/*
 * Checks a flow layout whose items hang on springs and trail the scroll. Static helpers are tested
 * with plain numbers; the rest runs in a real window with a collection view, where simulated
 * touches scroll the content and advance() moves the clock so that the springs settle. Offset()
 * compares the drawn position with the one the plain flow layout gives. The window has to be laid
 * out after a scroll before positions are read.
 */
#include "ui/kit/layouts/BounceCollectionViewFlowLayout.h"

#include "platform/ui/Window.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/tests/UiTestSupport.h"

#include <cmath>

namespace tavlo::kit {
namespace {

TEST(BounceCollectionViewFlowLayout, PresetsGiveTheirSpringsAndUnknownOnesNone)
{
    struct Case {
        int preset;
        double damping, frequency;
    };
    // The expected dampings are floats widened to double, and double(0.8f) is not equal to 0.8, so
    // the exact comparison needs this form. Presets 3 and -1 stand for values outside the known
    // range and must give zeros.
    for (const auto& c : {Case{0, double(0.8f), 2.0}, Case{1, double(0.7f), 1.5},
                          Case{2, double(0.5f), 1.0}, Case{3, 0, 0}, Case{-1, 0, 0}}) {
        EXPECT_EQ(BounceCollectionViewFlowLayout::DampingFor(c.preset), c.damping) << c.preset;
        EXPECT_EQ(BounceCollectionViewFlowLayout::FrequencyFor(c.preset), c.frequency) << c.preset;
    }
    BounceCollectionViewFlowLayout plain;
    // A layout built without a preset has the double 0.7, which differs slightly from the widened
    // 0.7f of preset 1.
    EXPECT_EQ(plain.Damping(), 0.7);
    EXPECT_EQ(plain.Frequency(), 1.5);
    BounceCollectionViewFlowLayout loose(SpringPreset::Loose);
    EXPECT_EQ(loose.Frequency(), 1.0);
}

TEST(BounceCollectionViewFlowLayout, ItemsMoveByAShareOfTheScrollThatGrowsWithTheirDistance)
{
    struct Case {
        double delta, distance, shift;
    };
    // The cases fit delta * distance / 1000, capped at the full delta: 10 * 500 / 1000 = 5, while
    // a distance of 1500 gives 10 and not 15. The sign follows the scroll.
    for (const auto& c : {Case{10, 500, 5}, Case{10, 1'500, 10}, Case{10, 0, 0}, Case{-10, 500, -5},
                          Case{-10, 2'000, -10}}) {
        EXPECT_DOUBLE_EQ(BounceCollectionViewFlowLayout::ScrollShift(c.delta, c.distance), c.shift)
            << c.delta << " at " << c.distance;
    }
}

// Three hundred plain cells.
class PlainItems : public ui::CollectionViewDataSource {
public:
    // With three 90-point items to a row of 320 points, this makes 100 rows, at least 9000 points
    // of content, so an offset of 3000 can be reached.
    int numberOfItemsInSection(ui::CollectionView&, int) override { return 300; }
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view,
                                                        ui::IndexPath indexPath) override
    {
        return view.dequeueReusableCell("item", indexPath);
    }
};

class BounceCollectionViewFlowLayoutTest : public ui::testing::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 480});
        layout = std::make_shared<BounceCollectionViewFlowLayout>();
        layout->itemSize = {90, 90};
        collection = std::make_shared<ui::CollectionView>(layout);
        collection->setFrame({0, 0, 320, 480});
        // The cell class is registered before the data source is set, because cellForItem dequeues
        // by this identifier as soon as the view lays out.
        collection->registerCell<ui::CollectionViewCell>("item");
        window->addSubview(collection);
        collection->setDataSource(items);
        window->layoutIfNeeded();
    }
    // How far the item is drawn from where the flow layout puts it.
    double Offset(ui::IndexPath indexPath)
    {
        const auto drawn = layout->layoutAttributesForItemAtIndexPath(indexPath);
        // The qualified call skips the override and so gives the position without springs. It is
        // floored because the drawn items sit on whole numbers.
        const auto target =
            layout->CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(indexPath);
        return drawn->frame.origin.y - std::floor(target->frame.origin.y);
    }
    // Moves the finger in five equal steps, 10 ms apart, and leaves it down; a test that wants the
    // scroll to end has to send the Ended touch itself.
    void Drag(double fromY, double toY)
    {
        const double start = ui::RunLoop::main().now();
        window->sendTouch(1, ui::TouchPhase::Began, {160, fromY}, start);
        for (int step = 1; step <= 5; ++step)
            window->sendTouch(1, ui::TouchPhase::Moved, {160, fromY + (toY - fromY) * step / 5},
                              start + 0.01 * step);
        window->layoutIfNeeded();
    }

    std::shared_ptr<PlainItems> items = std::make_shared<PlainItems>();
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<BounceCollectionViewFlowLayout> layout;
    std::shared_ptr<ui::CollectionView> collection;
};

TEST_F(BounceCollectionViewFlowLayoutTest, OnlyItemsNearTheVisibleAreaCarrySprings)
{
    // Negative insets enlarge the rectangle: at offset 0 the band runs from y = -200 to 680. The
    // query below is far taller, so an item with a spring outside the band would show up in it.
    const auto band = collection->bounds().insetBy(-200, -200);
    EXPECT_FALSE(layout->Animator().behaviors().empty());
    for (const auto& attributes : layout->layoutAttributesForElementsInRect({0, 0, 320, 100'000}))
        EXPECT_TRUE(band.intersects(attributes.frame)) << attributes.indexPath.row;
}

TEST_F(BounceCollectionViewFlowLayoutTest, ItemsFarFromTheFingerTrailTheScrollAndSettle)
{
    // The finger near the top drags the content up by 100 points.
    Drag(150, 50);
    ASSERT_GT(collection->contentOffset().y, 50);
    const ui::IndexPath nearFinger{0, 3};     // second row, about 150 points down
    const ui::IndexPath farFromFinger{0, 15}; // sixth row, far below the finger
    // A positive offset means the item is drawn below its target, so it lags behind content that
    // moves up. The sixth row is farther from the touch than the second and must lag more.
    EXPECT_GT(Offset(farFromFinger), Offset(nearFinger));
    EXPECT_GT(Offset(farFromFinger), 5);

    const double start = ui::RunLoop::main().now();
    window->sendTouch(1, ui::TouchPhase::Ended, {160, 50}, start);
    // Fifty steps of 0.1 make five simulated seconds, with a layout after each so that the view
    // takes up the new positions.
    for (int i = 0; i < 50; ++i) {
        advance(0.1);
        window->layoutIfNeeded();
    }
    EXPECT_NEAR(Offset(farFromFinger), 0, 1);
    EXPECT_NEAR(Offset(nearFinger), 0, 1);
    EXPECT_FALSE(layout->Animator().isRunning());
}

TEST_F(BounceCollectionViewFlowLayoutTest, ItemCentresAreWholeNumbersAfterAScrollStep)
{
    // The 43 points are split into steps of 8.6, so the touches land on fractions such as 291.4,
    // and whole centres cannot come from whole input.
    Drag(300, 257);
    for (const auto& attributes : layout->layoutAttributesForElementsInRect(collection->bounds())) {
        EXPECT_EQ(attributes.frame.midX(), std::floor(attributes.frame.midX()));
        EXPECT_EQ(attributes.frame.midY(), std::floor(attributes.frame.midY()));
    }
}

TEST_F(BounceCollectionViewFlowLayoutTest, AWidthChangeRelaysButAScrollWithinTheBandDoesNot)
{
    auto bounds = collection->bounds();
    bounds.origin.y += 10;
    EXPECT_FALSE(layout->shouldInvalidateLayoutForBoundsChange(bounds));
    // The changes add up: this rectangle is both scrolled by 10 and taller by 40, and only the new
    // width afterwards calls for a new layout.
    bounds.size.height += 40;
    EXPECT_FALSE(layout->shouldInvalidateLayoutForBoundsChange(bounds));
    bounds.size.width = 480;
    EXPECT_TRUE(layout->shouldInvalidateLayoutForBoundsChange(bounds));
}

TEST_F(BounceCollectionViewFlowLayoutTest, AnItemThatComesBackGetsAFreshSpringAtItsPlace)
{
    // At this offset the band starts at about 2800, far below the first item, so that item loses
    // its spring and needs a new one on the way back.
    collection->setContentOffset({0, 3'000});
    window->layoutIfNeeded();
    for (int i = 0; i < 50; ++i)
        advance(0.1);
    EXPECT_FALSE(layout->layoutAttributesForItemAtIndexPath({0, 0})->frame.origin.y < 0);
    collection->setContentOffset({0, 0});
    window->layoutIfNeeded();
    for (int i = 0; i < 50; ++i) {
        advance(0.1);
        window->layoutIfNeeded();
    }
    EXPECT_NEAR(Offset({0, 0}), 0, 1);
    EXPECT_NE(collection->cellForItem({0, 0}), nullptr);
}

} // namespace
} // namespace tavlo::kit
