/*
 * Checks that a collection view source starts loading items as their cells come on screen, stops
 * them once they leave, and hands a long press to the item a cell shows at that moment. The
 * fixture puts a 320 by 480 collection in a window and attaches a source to an observable list.
 * Tests change the list or the offset, lay out the window so the cells catch up, then read the
 * items' loading flags or the titles a recording command collected. The last test repeats the
 * arrangement for an item type that has its own loading methods.
 */
#include "ui/kit/lists/LoadableEntityCollectionViewSource.h"

#include "KitListTestSupport.h"
#include "platform/ui/Window.h"
#include "platform/ui/lists/CollectionViewFlowLayout.h"
#include "platform/ui/tests/UiTestSupport.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace tavlo::kit {
namespace {

using testing::LoadableRow;
using testing::RecordingCommand;
using testing::Row;
using CollectionSource = LoadableEntityCollectionViewSource<Row>;

class LoadableEntityCollectionViewSourceTest : public ui::testing::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 480});
        auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
        layout->itemSize = {100, 100};
        collection = std::make_shared<ui::CollectionView>(layout);
        collection->setFrame({0, 0, 320, 480});
        // The source below is given this same name for its cells, so the two must change together.
        collection->registerCell<ui::CollectionViewCell>("item");
        window->addSubview(collection);
        // The last argument is null, so no callback fills in the cells; these tests look only at
        // gestures, loading and list state.
        source = CollectionSource::Attach(
            *collection, std::make_shared<CollectionSource>(*collection, items, "item", nullptr));
    }
    // Counts by dynamic type, so recognizers of other kinds on the cell do not change the result.
    std::size_t LongPressRecognizers(const ui::CollectionViewCell& cell) const
    {
        const auto& recognizers = cell.gestureRecognizers();
        return std::size_t(std::count_if(recognizers.begin(), recognizers.end(), [](auto& r) {
            return dynamic_cast<const ItemLongPressRecognizer*>(r.get()) != nullptr;
        }));
    }
    // Holds one finger in the middle of a cell for the given time. The cell must already exist, so
    // lay out the window first. A missing cell fails the test but ends only this helper; the
    // calling test runs on.
    void Press(ui::IndexPath indexPath, double seconds)
    {
        auto* cell = collection->cellForItem(indexPath);
        ASSERT_NE(cell, nullptr);
        const auto point = cell->convertPointTo({50, 50}, window.get());
        const double start = ui::RunLoop::main().now();
        // A new number for each press keeps it apart from earlier ones, and the Ended call reuses
        // it so that both phases belong to one touch.
        window->sendTouch(++touch, ui::TouchPhase::Began, point, start);
        // Time has to pass on the run loop while the finger is down, otherwise a timed recognizer
        // could not fire before the touch ends.
        advance(seconds);
        window->sendTouch(touch, ui::TouchPhase::Ended, point, start + seconds);
        advance(0.1);
    }

    // Declared first and therefore destroyed last, after the view and the source built on it.
    mvvm::ObservableCollection<Row> items;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::CollectionView> collection;
    std::shared_ptr<CollectionSource> source;
    std::int64_t touch = 0;
};

TEST_F(LoadableEntityCollectionViewSourceTest, EachCellCarriesOneLongPressHoweverOftenItIsReused)
{
    items.AddRange(testing::MakeRows(300));
    source->LongPressCommand = std::make_shared<RecordingCommand>();
    window->layoutIfNeeded();
    // Each jump away is followed by a return to the top, so cells are recycled again and again;
    // adding a recognizer at each reuse would leave some cells with several.
    for (double y : {2'000.0, 0.0, 5'000.0, 0.0, 9'000.0, 0.0}) {
        collection->setContentOffset({0, y});
        window->layoutIfNeeded();
    }
    for (auto* cell : collection->visibleCells())
        EXPECT_EQ(LongPressRecognizers(*cell), 1u);
}

TEST_F(LoadableEntityCollectionViewSourceTest,
       ALongPressReachesTheItemTheCellShowsAfterTheListChanged)
{
    items.AddRange(testing::MakeRows(6));
    auto command = std::make_shared<RecordingCommand>();
    source->LongPressCommand = command;
    window->layoutIfNeeded();

    items.Insert(0, std::make_shared<LoadableRow>("new first"));
    // The insertion moved "row 1" from index 1 to index 2, so this takes it out and "row 2" ends
    // up at index 2.
    items.RemoveAt(2);
    window->layoutIfNeeded();
    // Items now: new first, row 0, row 2, row 3, row 4, row 5.
    Press({0, 2}, 0.8);

    EXPECT_EQ(command->executedWith, std::vector<std::string>{"row 2"});
}

TEST_F(LoadableEntityCollectionViewSourceTest, AShortPressOrARefusingCommandRunsNothing)
{
    items.AddRange(testing::MakeRows(3));
    auto command = std::make_shared<RecordingCommand>();
    source->LongPressCommand = command;
    window->layoutIfNeeded();

    Press({0, 0}, 0.1);
    // The next press is long enough to count, so only the refusal can keep the command from
    // running.
    command->refuse = true;
    Press({0, 1}, 0.8);

    EXPECT_TRUE(command->executedWith.empty());
}

TEST_F(LoadableEntityCollectionViewSourceTest, ShownItemsLoadAndItemsThatLeaveStop)
{
    items.AddRange(testing::MakeRows(2'000));
    window->layoutIfNeeded();
    for (double y : {1'000.0, 30'000.0, 64'000.0, 0.0}) {
        collection->setContentOffset({0, y});
        window->layoutIfNeeded();
        // Loading: every visible item, and nothing outside the band the view keeps displayed.
        auto band = collection->bounds();
        band.origin.y -= ui::CollectionView::kPrefetchMargin;
        band.size.height += 2 * ui::CollectionView::kPrefetchMargin;
        std::set<int> displayed;
        for (const auto& attributes :
             collection->collectionViewLayout().layoutAttributesForElementsInRect(band))
            displayed.insert(attributes.indexPath.row);
        for (std::size_t i = 0; i < items.Count(); ++i) {
            // This holds in one direction only: a loading item must lie in the band, but an item
            // in the band need not be loading. The visible ones are held to more below.
            EXPECT_TRUE(!items[i]->loading || displayed.count(int(i)))
                << "item " << i << " at offset " << y;
        }
        for (auto indexPath : collection->indexPathsForVisibleItems())
            EXPECT_TRUE(items[std::size_t(indexPath.row)]->loading);
    }
}

TEST_F(LoadableEntityCollectionViewSourceTest,
       EmptyStateFollowsTheItemsAndFocusAnimatesFromTheStart)
{
    window->layoutIfNeeded();
    EXPECT_TRUE(ListStateHelpers::IsShowingEmptyState(*collection));
    // Focus animation is on here without being set, whereas the table source has to be asked for
    // it.
    EXPECT_TRUE(source->AnimatesFocusChanges);

    items.Add(std::make_shared<LoadableRow>("only"));
    window->layoutIfNeeded();
    EXPECT_FALSE(ListStateHelpers::IsShowingEmptyState(*collection));
}

// An item of the application's kind: it loads through its own Load and Stop, not through
// LoadableEntity. Load fails for the items told to.
class SelfLoadingItem {
public:
    explicit SelfLoadingItem(bool fails = false) : fails(fails) {}
    // Throws before the flag is set, so a failed item still reads as not loading.
    void Load()
    {
        if (fails)
            throw std::runtime_error("no picture");
        loading = true;
    }
    void Stop() { loading = false; }
    bool fails;
    bool loading = false;
};

using LoadableEntityCollectionViewSourceOwnLoadingTest = ui::testing::UiTest;

TEST_F(LoadableEntityCollectionViewSourceOwnLoadingTest,
       ShownItemsLoadThroughTheirOwnMembersAndReusedCellsStopThem)
{
    using Item = std::shared_ptr<SelfLoadingItem>;
    using SelfSource = LoadableEntityCollectionViewSource<Item>;
    auto window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 480});
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->itemSize = {100, 100};
    auto collection = std::make_shared<ui::CollectionView>(layout);
    collection->setFrame({0, 0, 320, 480});
    collection->registerCell<ui::CollectionViewCell>("item");
    window->addSubview(collection);
    mvvm::ObservableCollection<Item> items;
    auto source = SelfSource::Attach(
        *collection, std::make_shared<SelfSource>(*collection, items, "item", nullptr));
    // Items 3, 10, 17 and so on fail, which scatters the failures among items that load.
    for (int i = 0; i < 600; ++i)
        items.Add(std::make_shared<SelfLoadingItem>(i % 7 == 3));
    window->layoutIfNeeded();

    for (double y : {0.0, 3'000.0, 12'000.0, 0.0}) {
        collection->setContentOffset({0, y});
        window->layoutIfNeeded();
        std::set<int> visible;
        for (auto indexPath : collection->indexPathsForVisibleItems())
            visible.insert(indexPath.row);
        // With no visible cell the loop below would check nothing and pass.
        ASSERT_FALSE(visible.empty());
        // A failing item stays unloaded and the others around it still load.
        for (int row : visible)
            EXPECT_EQ(items[std::size_t(row)]->loading, !items[std::size_t(row)]->fails)
                << "row " << row << " at offset " << y;
        // Whatever left the displayed band was told to stop: fewer items load than cells exist.
        std::size_t loading = 0;
        for (std::size_t i = 0; i < items.Count(); ++i)
            loading += items[i]->loading ? 1 : 0;
        // Each loading item needs a cell showing it, so items that were never stopped would pile
        // up over the four offsets and exceed the number of cells created.
        EXPECT_LE(loading, collection->reuseQueue().createdCount()) << "offset " << y;
    }
}

} // namespace
} // namespace tavlo::kit
