/*
 * Runs a collection view against a hand-written ring layout and the flow layout, checking frames,
 * cell reuse, batch updates and selection. The Items object is both data source and delegate: the
 * view asks it for counts, cells and sizes, and reports selections back to it. Tests fill the
 * titles, build the view with make(), then call layoutIfNeeded() on the window before reading
 * cells or attributes. After a later change to sizes, offset or frame they lay out again, because
 * the results are read from the finished pass.
 */
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/lists/CollectionViewFlowLayout.h"

#include "UiTestSupport.h"

#include <cmath>

namespace tavlo::ui {
namespace {

class TitleCell : public CollectionViewCell {
public:
    TitleCell()
    {
        label = std::make_shared<Label>();
        contentView().addSubview(label);
    }
    std::shared_ptr<Label> label;
};

class Items : public CollectionViewDataSource, public CollectionViewDelegateFlowLayout {
public:
    int numberOfItemsInSection(CollectionView&, int) override { return int(titles.size()); }
    std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& cv, IndexPath p) override
    {
        // The cell may come back from the reuse queue with an old title, so the text is set on
        // every request.
        auto cell = cv.dequeueReusableCell<TitleCell>("title", p);
        cell->label->setText(titles[p.row]);
        return cell;
    }
    std::shared_ptr<CollectionReusableView>
    viewForSupplementaryElement(CollectionView& cv, const std::string& kind, IndexPath p) override
    {
        return cv.dequeueReusableSupplementaryView(kind, "header", p);
    }
    void didSelectItem(CollectionView&, IndexPath p) override { selected.push_back(p.row); }
    Size sizeForItem(CollectionView&, CollectionViewFlowLayout&, IndexPath p) override
    {
        // The negative size means "no size of its own": the flow layout then uses its itemSize.
        return wide.count(p.row) ? Size{200, 50} : Size{-1, -1};
    }
    std::vector<std::string> titles;
    std::set<int> wide;
    std::vector<int> selected;
};

// Places items on a circle, later items above earlier ones and fading out.
class RingLayout : public CollectionViewLayout {
public:
    // Rebuilds the whole attribute list from the current item count. The counter lets a test tell
    // a kept layout from one prepared again.
    void prepareLayout() override
    {
        ++prepared;
        attributes.clear();
        const int count = collectionView()->numberOfItemsInSection(0);
        for (int i = 0; i < count; ++i) {
            // Items are spread evenly over a circle of radius 100 around (150, 150). Of 8 items,
            // item 2 sits at a quarter turn, so its centre is (150, 250) and its 40x40 frame
            // starts at (130, 230).
            const double angle = 2 * M_PI * i / count;
            auto a = CollectionViewLayoutAttributes::forCell(
                {0, i},
                {150 + 100 * std::cos(angle) - 20, 150 + 100 * std::sin(angle) - 20, 40, 40});
            // The z-index falls as the item index grows: of 8 items, item 0 gets 8 and item 7 gets
            // 1, so item 0 is drawn on top.
            a.zIndex = count - i;
            a.alpha = 1.0 - 0.1 * i;
            a.transform = AffineTransform::scale(1 + 0.1 * i, 1 + 0.1 * i);
            // One hidden item shows that the flag reaches the cell; the cell itself is still
            // created.
            a.hidden = i == 5;
            attributes.push_back(a);
        }
    }
    Size collectionViewContentSize() const override { return {300, 300}; }
    std::vector<CollectionViewLayoutAttributes>
    layoutAttributesForElementsInRect(Rect rect) const override
    {
        std::vector<CollectionViewLayoutAttributes> found;
        for (auto& a : attributes)
            if (a.frame.intersects(rect))
                found.push_back(a);
        return found;
    }
    std::vector<CollectionViewLayoutAttributes> attributes;
    int prepared = 0;
};

class CollectionViewTest : public testing::UiTest {
protected:
    // Registers the cell and header under the same identifiers that Items uses to dequeue them, so
    // the two places must change together. The window is kept in the fixture because the tests lay
    // out through it.
    std::shared_ptr<CollectionView> make(std::shared_ptr<CollectionViewLayout> layout,
                                         Rect frame = {0, 0, 340, 400})
    {
        window = std::make_shared<Window>(frame);
        auto cv = std::make_shared<CollectionView>(std::move(layout));
        cv->setFrame(frame);
        cv->registerCell<TitleCell>("title");
        cv->registerSupplementaryView<CollectionReusableView>(
            CollectionView::kElementKindSectionHeader, "header");
        cv->setDataSource(items);
        cv->setDelegate(items);
        window->addSubview(cv);
        return cv;
    }
    void fill(int count)
    {
        for (int i = 0; i < count; ++i)
            items->titles.push_back("poster " + std::to_string(i));
    }
    // Titles come in the order of indexPathsForVisibleItems(). The cast relies on Items handing
    // out TitleCell for every item.
    std::vector<std::string> visibleTitles(CollectionView& cv)
    {
        std::vector<std::string> titles;
        for (auto p : cv.indexPathsForVisibleItems())
            titles.push_back(static_cast<TitleCell*>(cv.cellForItem(p))->label->text());
        return titles;
    }
    std::shared_ptr<Window> window;
    std::shared_ptr<Items> items = std::make_shared<Items>();
};

TEST_F(CollectionViewTest, CustomLayoutAttributesDriveTheItemViews)
{
    fill(8);
    auto ring = std::make_shared<RingLayout>();
    auto cv = make(ring);
    window->layoutIfNeeded();
    EXPECT_EQ(ring->prepared, 1);
    for (int i = 0; i < 8; ++i) {
        auto* cell = cv->cellForItem({0, i});
        // Stops the test here, before a null cell is dereferenced below.
        ASSERT_NE(cell, nullptr) << i;
        EXPECT_EQ(cell->frame(), ring->attributes[i].frame);
        EXPECT_DOUBLE_EQ(cell->alpha(), 1.0 - 0.1 * i);
        EXPECT_EQ(cell->transform(), AffineTransform::scale(1 + 0.1 * i, 1 + 0.1 * i));
        EXPECT_EQ(cell->isHidden(), i == 5);
    }
    // Higher z-indices draw later (above).
    auto& subviews = cv->subviews();
    // Index of the item's cell among the subviews; a larger index means it is drawn later.
    auto position = [&](int item) {
        return std::find_if(subviews.begin(), subviews.end(),
                            [&](auto& v) {
                                return v.get() == cv->cellForItem({0, item});
                            }) -
               subviews.begin();
    };
    EXPECT_GT(position(0), position(7));
    EXPECT_EQ(
        cv->indexPathForItem({ring->attributes[2].frame.midX(), ring->attributes[2].frame.midY()}),
        (IndexPath{0, 2}));
    // The same size keeps the layout; invalidating prepares it again.
    window->layoutIfNeeded();
    EXPECT_EQ(ring->prepared, 1);
    ring->invalidateLayout();
    window->layoutIfNeeded();
    EXPECT_EQ(ring->prepared, 2);
}

TEST_F(CollectionViewTest, FlowLayoutFillsRowsAndSpreadsTheSpace)
{
    fill(7);
    auto flow = std::make_shared<CollectionViewFlowLayout>();
    flow->itemSize = {100, 150};
    flow->minimumInteritemSpacing = 10;
    flow->minimumLineSpacing = 20;
    flow->sectionInset = {10, 10, 10, 10};
    // Only the height counts here: the header is expected to span the full 340 points although its
    // width is given as 0.
    flow->headerReferenceSize = {0, 40};
    auto cv = make(flow);
    window->layoutIfNeeded();
    // 320 points across: three items of 100 with 10 between.
    EXPECT_EQ(cv->cellForItem({0, 0})->frame(), (Rect{10, 50, 100, 150}));
    // The section starts at y = header 40 + inset 10 = 50, and the third column at x = 10 + 2 *
    // (100 + 10) = 230. The next row is at 50 + 150 + 20 = 220.
    EXPECT_EQ(cv->cellForItem({0, 2})->frame(), (Rect{230, 50, 100, 150}));
    EXPECT_EQ(cv->cellForItem({0, 3})->frame(), (Rect{10, 220, 100, 150}));
    // The last, short row keeps the columns of the full rows.
    EXPECT_EQ(flow->layoutAttributesForItemAtIndexPath({0, 6})->frame, (Rect{10, 390, 100, 150}));
    // Header, top inset, three rows, two line gaps and bottom inset: 550 points high.
    EXPECT_EQ(cv->contentSize(), (Size{340, 40 + 10 + 3 * 150 + 2 * 20 + 10}));
    auto header = flow->layoutAttributesForSupplementaryView(
        CollectionView::kElementKindSectionHeader, {0, 0});
    ASSERT_TRUE(header);
    EXPECT_EQ(header->frame, (Rect{0, 0, 340, 40}));

    // A delegate size breaks the line early; a narrower view makes fewer columns.
    items->wide = {1};
    // The layout is told explicitly, since changing a set inside the delegate gives it no signal.
    // Items 0 and 1 now take 100 + 10 + 200 = 310 of 320 points, so item 2 moves to the next row.
    // That row still starts at 220, as the 150 point item 0 is the tallest in the first.
    flow->invalidateLayout();
    window->layoutIfNeeded();
    EXPECT_EQ(flow->layoutAttributesForItemAtIndexPath({0, 2})->frame.origin.y, 50 + 150 + 20);
    items->wide.clear();
    // 250 - 20 leaves 230 points: two items need 210 and three need 320, so item 2 opens the
    // second row.
    cv->setFrame({0, 0, 250, 400});
    window->layoutIfNeeded();
    EXPECT_EQ(flow->layoutAttributesForItemAtIndexPath({0, 2})->frame.origin, (Point{10, 220}));
}

TEST_F(CollectionViewTest, HorizontalFlowScrollsSideways)
{
    fill(10);
    auto flow = std::make_shared<CollectionViewFlowLayout>();
    flow->scrollDirection = CollectionViewScrollDirection::Horizontal;
    flow->itemSize = {120, 180};
    auto cv = make(flow, {0, 0, 400, 200});
    window->layoutIfNeeded();
    // A height of 200 fits one item of 180, so each column holds one item and the next starts 120
    // + 10 points further on. Ten columns and nine gaps make 1290.
    EXPECT_EQ(cv->contentSize(), (Size{10 * 120 + 9 * 10, 200}));
    EXPECT_EQ(flow->layoutAttributesForItemAtIndexPath({0, 1})->frame.origin, (Point{130, 0}));
    cv->scrollToItem({0, 9}, CollectionViewScrollPosition::Right, false);
    window->layoutIfNeeded();
    // Right alignment puts the content's end at the view's right edge: 1290 - 400 = 890. Item 0
    // ends at x = 120, so it is off screen and has no cell.
    EXPECT_EQ(cv->contentOffset().x, 1290 - 400);
    EXPECT_NE(cv->cellForItem({0, 9}), nullptr);
    EXPECT_EQ(cv->cellForItem({0, 0}), nullptr);
}

TEST_F(CollectionViewTest, ManyItemsCreateOnlyVisibleCellsAndUpdatesKeepTitlesInOrder)
{
    fill(20'000);
    auto flow = std::make_shared<CollectionViewFlowLayout>();
    flow->itemSize = {100, 100};
    auto cv = make(flow);
    window->layoutIfNeeded();
    const auto created = cv->reuseQueue().createdCount();
    // Three columns fit in 340 points. The bound allows seven rows of them, far below the 20,000
    // items.
    EXPECT_LE(created, 3u * 7u);
    cv->setContentOffset({0, 300'000});
    window->layoutIfNeeded();
    cv->setContentOffset({0, 0});
    window->layoutIfNeeded();
    // Jumping far down and back must draw on reused cells; at most one extra row of three may be
    // created.
    EXPECT_LE(cv->reuseQueue().createdCount(), created + 3);

    // The titles are changed before the batch is reported, and both must describe the same edit.
    // Deleting index 1 removes "poster 1", giving 0, 2, 3, 4; index 3 of that shortened list is
    // where the new title goes, ahead of "poster 4".
    items->titles.erase(items->titles.begin() + 1);
    items->titles.insert(items->titles.begin() + 3, "inserted");
    cv->performBatchUpdates([&] {
        cv->deleteItems({{0, 1}});
        cv->insertItems({{0, 3}});
    });
    advance(1);
    window->layoutIfNeeded();
    auto titles = visibleTitles(*cv);
    // Guards the range below, which would run past the end with fewer than five titles.
    ASSERT_GE(titles.size(), 5u);
    EXPECT_EQ(
        std::vector<std::string>(titles.begin(), titles.begin() + 5),
        (std::vector<std::string>{"poster 0", "poster 2", "poster 3", "inserted", "poster 4"}));
}

TEST_F(CollectionViewTest, ClicksAndKeysSelectItems)
{
    fill(12);
    auto flow = std::make_shared<CollectionViewFlowLayout>();
    flow->itemSize = {100, 100};
    auto cv = make(flow);
    window->layoutIfNeeded();
    // The view sits at the window's origin and is not scrolled, so a cell's frame can be used
    // directly as window coordinates.
    const Rect fifth = cv->cellForItem({0, 4})->frame();
    window->sendTouch(1, TouchPhase::Began, {fifth.midX(), fifth.midY()}, 0);
    window->sendTouch(1, TouchPhase::Ended, {fifth.midX(), fifth.midY()}, 0.05);
    advance(1);
    EXPECT_EQ(items->selected, (std::vector<int>{4}));
    EXPECT_TRUE(cv->cellForItem({0, 4})->isSelected());
    // Item 4 is the middle of the second row: Down goes to the middle of the third.
    cv->handleKey({"Down"});
    EXPECT_EQ(cv->focusedItem(), (IndexPath{0, 7}));
    cv->handleKey({"Right"});
    cv->handleKey({"Return"});
    // Arrow keys move only the focus: item 7 was passed without being selected. Return selects
    // item 8, and that replaces item 4 in the selection.
    EXPECT_EQ(items->selected, (std::vector<int>{4, 8}));
    EXPECT_EQ(cv->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 8}}));
}

} // namespace
} // namespace tavlo::ui
