/*
 * Checks that a table source keeps loading limited to the rows on display, and that swipes, drags
 * and focus changes reach the right commands and cells. The fixture attaches a source to a table
 * of 44-point rows over an observable list. Loading tests compare sets of titles: those loading
 * now, those in the visible rows, and those in the wider band the table keeps ready. Changes to
 * the list or the offset are followed by a layout pass before such a comparison, because cells
 * follow the list only then. Command tests call the source directly or tap a real swipe button,
 * and read what a recording command noted.
 */
#include "ui/kit/lists/LoadableEntityTableViewSource.h"

#include "KitListTestSupport.h"
#include "platform/ui/Window.h"
#include "platform/ui/tests/UiTestSupport.h"

#include <algorithm>
#include <set>

namespace tavlo::kit {
namespace {

using testing::LoadableRow;
using testing::RecordingCommand;
using testing::Row;
using TableSource = LoadableEntityTableViewSource<Row>;

class LoadableEntityTableViewSourceTest : public ui::testing::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 480});
        table = std::make_shared<ui::TableView>();
        table->setFrame({0, 0, 320, 480});
        // Offsets and limits in the tests are worked out from this height and the 480-point frame.
        table->rowHeight = 44;
        table->registerCell<ui::TableViewCell>("row");
        window->addSubview(table);
        source = TableSource::Attach(
            *table,
            std::make_shared<TableSource>(
                *table, items, "row", [](ui::TableViewCell& cell, const Row& row, ui::IndexPath) {
                    // Titles also identify items in the sets below, so rows in one test need
                    // distinct titles.
                    cell.textLabel().setText(row->title);
                }));
    }
    // The items that are loading now, by title.
    std::set<std::string> Loading() const
    {
        std::set<std::string> loading;
        for (const auto& row : items)
            if (row->loading)
                loading.insert(row->title);
        return loading;
    }
    // The rows the table keeps displayed: the visible ones and those within its prefetch
    // margin, whose cells already exist.
    std::set<std::string> Displayed() const
    {
        // The band reaches one margin above and one below the visible bounds, so the height grows
        // by two margins while the origin moves up by one.
        const auto visible = table->bounds();
        const ui::Rect band{visible.origin.x, visible.origin.y - ui::TableView::kPrefetchMargin,
                            visible.size.width,
                            visible.size.height + 2 * ui::TableView::kPrefetchMargin};
        std::set<std::string> displayed;
        for (auto indexPath : table->indexPathsForRows(band))
            displayed.insert(items[std::size_t(indexPath.row)]->title);
        return displayed;
    }
    // Takes a set gathered earlier, so one snapshot can serve several checks. It returns true when
    // no row is visible, so on its own it does not prove that anything loads.
    bool ShowsEveryVisibleRow(const std::set<std::string>& loading) const
    {
        for (auto indexPath : table->indexPathsForVisibleRows())
            if (!loading.count(items[std::size_t(indexPath.row)]->title))
                return false;
        return true;
    }

    mvvm::ObservableCollection<Row> items;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<TableSource> source;
};

TEST_F(LoadableEntityTableViewSourceTest, ScrollingTenThousandRowsKeepsOnlyTheShownItemsLoading)
{
    items.AddRange(testing::MakeRows(10'000));
    window->layoutIfNeeded();
    EXPECT_TRUE(ShowsEveryVisibleRow(Loading()));
    // Rules out an empty table, for which the check above would pass too.
    EXPECT_FALSE(Loading().empty());

    // 4,400 puts row 100 exactly at the top and 4,410 moves only ten points further, so hardly any
    // row changes. 439,520 is the very end: 10,000 rows of 44 points make 440,000, less the 480 in
    // view. The final 0 brings the first rows back.
    for (double y : {300.0, 4'400.0, 4'410.0, 200'000.0, 439'520.0, 0.0}) {
        table->setContentOffset({0, y});
        window->layoutIfNeeded();
        const auto loading = Loading();
        EXPECT_TRUE(ShowsEveryVisibleRow(loading)) << "at offset " << y;
        // Nothing beyond the rows the table keeps displayed goes on loading.
        const auto displayed = Displayed();
        // std::includes needs both ranges sorted the same way, which std::set provides.
        EXPECT_TRUE(
            std::includes(displayed.begin(), displayed.end(), loading.begin(), loading.end()))
            << "at offset " << y;
    }
    // Items that scrolled in and out were told both times.
    EXPECT_GE(items[0]->loads, 2);
    // Back at the top, rows 0 to 10 are at least partly visible, as row 10 spans 440 to 484. The
    // limit is 10 + 4 = 14, which leaves three for rows kept ready below.
    EXPECT_LE(Loading().size(), std::size_t(480 / 44 + 4));
}

TEST_F(LoadableEntityTableViewSourceTest, ItemsRemovedOrPushedAwayWhileShownStopLoading)
{
    items.AddRange(testing::MakeRows(200));
    window->layoutIfNeeded();
    // Held here because the first item is about to leave the list and its flag is still read
    // afterwards.
    const auto first = items[0];
    const auto second = items[1];

    items.RemoveAt(0);
    window->layoutIfNeeded();
    // After the removal the second item is at index 0. Thirty insertions push it to index 30,
    // whose top is at 30 * 44 = 1,320, well below the 480 points in view.
    for (int i = 0; i < 30; ++i)
        items.Insert(0, std::make_shared<LoadableRow>("new " + std::to_string(i)));
    window->layoutIfNeeded();
    // Gives time-driven work, such as row animations, a chance to finish before the last layout
    // settles which rows are displayed.
    advance(1);
    window->layoutIfNeeded();

    // The removed item stopped; the one pushed far down stopped too, and still only the
    // displayed rows are loading.
    EXPECT_FALSE(first->loading);
    EXPECT_FALSE(second->loading);
    const auto loading = Loading();
    const auto displayed = Displayed();
    EXPECT_TRUE(ShowsEveryVisibleRow(loading));
    EXPECT_TRUE(std::includes(displayed.begin(), displayed.end(), loading.begin(), loading.end()));
}

TEST_F(LoadableEntityTableViewSourceTest, AFailingItemDoesNotStopTheList)
{
    auto rows = testing::MakeRows(100);
    // Set before the rows are added, so the first attempt to load this item already fails.
    rows[1]->fails = true;
    items.AddRange(rows);
    window->layoutIfNeeded();
    // Row 45 is at the top now, as 2,000 / 44 is about 45.5, so the failed row is out of view and
    // every visible row is expected to load.
    table->setContentOffset({0, 2'000});
    window->layoutIfNeeded();
    EXPECT_TRUE(ShowsEveryVisibleRow(Loading()));
    // The failed attempt is counted, and the item was not tried again while it stayed out of view.
    EXPECT_EQ(items[1]->loads, 1);
}

TEST_F(LoadableEntityTableViewSourceTest, EmptyStateFollowsTheCollection)
{
    window->layoutIfNeeded();
    EXPECT_TRUE(ListStateHelpers::IsShowingEmptyState(*table));

    items.AddRange(testing::MakeRows(3));
    window->layoutIfNeeded();
    EXPECT_FALSE(ListStateHelpers::IsShowingEmptyState(*table));

    items.Clear();
    window->layoutIfNeeded();
    EXPECT_TRUE(ListStateHelpers::IsShowingEmptyState(*table));
}

TEST_F(LoadableEntityTableViewSourceTest, SwipeActionsFollowTheCommands)
{
    items.AddRange(testing::MakeRows(3));
    auto remove = std::make_shared<RecordingCommand>();
    auto secondary = std::make_shared<RecordingCommand>();

    // With no commands set there is nothing to offer, and the row cannot be edited either.
    EXPECT_TRUE(source->SwipeActions({0, 0}).empty());
    EXPECT_EQ(source->editingStyleForRow(*table, {0, 0}), ui::TableViewCellEditingStyle::None);

    source->SecondaryActionCommand = secondary;
    auto actions = source->SwipeActions({0, 0});
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0]->style(), ui::ContextualActionStyle::Normal);

    source->DeleteCommand = remove;
    actions = source->SwipeActions({0, 1});
    ASSERT_EQ(actions.size(), 2u);
    // The destructive action comes first even though its command was set second.
    EXPECT_EQ(actions[0]->style(), ui::ContextualActionStyle::Destructive);
    EXPECT_EQ(source->editingStyleForRow(*table, {0, 1}), ui::TableViewCellEditingStyle::Delete);

    // Both commands are still set; refusing alone is enough to take their actions away.
    remove->refuse = secondary->refuse = true;
    EXPECT_TRUE(source->SwipeActions({0, 1}).empty());
    EXPECT_TRUE(source->SwipeActions({0, 7}).empty());
}

TEST_F(LoadableEntityTableViewSourceTest, ASwipeReachesTheItemInTheSwipedRowAfterTheListChanged)
{
    items.AddRange(testing::MakeRows(5));
    auto remove = std::make_shared<RecordingCommand>();
    source->DeleteCommand = remove;
    window->layoutIfNeeded();

    items.Insert(0, std::make_shared<LoadableRow>("new first"));
    // The insertion moved "row 2" to index 3, so this removes it and "row 3" takes its place
    // there.
    items.RemoveAt(3);
    window->layoutIfNeeded();

    // Rows now: new first, row 0, row 1, row 3, row 4.
    source->commitEditingStyle(*table, ui::TableViewCellEditingStyle::Delete, {0, 3});
    ASSERT_TRUE(table->showSwipeActions({0, 2}, ui::SwipeEdge::Trailing));
    // The buttons need a layout pass before their position can be used for a touch.
    window->layoutIfNeeded();
    const auto buttons = table->swipeActionButtons();
    ASSERT_FALSE(buttons.empty());
    const auto* button = buttons.front();
    const auto centre = button->convertPointTo(
        {button->bounds().size.width / 2, button->bounds().size.height / 2}, window.get());
    // Down and up within 0.05 seconds at one point make a tap. Only the delete command is set, so
    // the first button is the delete button.
    window->sendTouch(1, ui::TouchPhase::Began, centre, 10);
    window->sendTouch(1, ui::TouchPhase::Ended, centre, 10.05);
    advance(1);
    EXPECT_EQ(remove->executedWith, (std::vector<std::string>{"row 3", "row 1"}));
}

TEST_F(LoadableEntityTableViewSourceTest, OnlyTheDeleteStyleIsCommitted)
{
    items.AddRange(testing::MakeRows(2));
    auto remove = std::make_shared<RecordingCommand>();
    source->DeleteCommand = remove;
    // The command would accept the row, so it is the style that keeps it from running.
    source->commitEditingStyle(*table, ui::TableViewCellEditingStyle::Insert, {0, 0});
    EXPECT_TRUE(remove->executedWith.empty());
}

TEST_F(LoadableEntityTableViewSourceTest, DraggingRunsTheDragCommandsWithTheScrollView)
{
    auto begin = std::make_shared<RecordingCommand>();
    auto end = std::make_shared<RecordingCommand>();
    source->Dragging.WillBeginDraggingCommand = begin;
    source->Dragging.DidEndDraggingCommand = end;
    source->scrollViewWillBeginDragging(*table);
    source->scrollViewDidEndDragging(*table, true);
    // The recorder notes a title for a row and "(other)" here, so each command ran once with a
    // parameter that is not a row.
    EXPECT_EQ(begin->executedWith, std::vector<std::string>{"(other)"});
    EXPECT_EQ(end->executedWith, std::vector<std::string>{"(other)"});
}

TEST_F(LoadableEntityTableViewSourceTest, FocusGrowsTheFocusedRowOnlyWhenAsked)
{
    items.AddRange(testing::MakeRows(3));
    window->layoutIfNeeded();
    source->DidUpdateFocus(std::nullopt, ui::IndexPath{0, 1});
    advance(1);
    // Focus animation is off until asked for, so the row keeps its plain transform even after a
    // second.
    EXPECT_EQ(table->cellForRow({0, 1})->transform(), ui::AffineTransform::identity());

    source->AnimatesFocusChanges = true;
    source->DidUpdateFocus(ui::IndexPath{0, 1}, ui::IndexPath{0, 2});
    advance(1);
    // The scale is reached through an animation, hence the tolerance. The row that lost focus must
    // be back at, or still at, its plain transform.
    EXPECT_NEAR(table->cellForRow({0, 2})->transform().a, FocusHandOver::kFocusedScale, 1e-9);
    EXPECT_EQ(table->cellForRow({0, 1})->transform(), ui::AffineTransform::identity());
}

} // namespace
} // namespace tavlo::kit
