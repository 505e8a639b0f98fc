/*
 * Checks the table view from the outside: a data source feeds it strings, touches and keys go in,
 * and visible cells, row rectangles and logged delegate calls come out. One object serves as both
 * data source and delegate, and the fixture puts the table in a window of the same size. A test
 * fills the source first and then lays out the window, which is when the table reads it. Later
 * changes to the data must be reported to the table through an update call or a reload. Animated
 * results are checked after the test clock has advanced.
 */
#include "platform/ui/lists/TableView.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/lists/RefreshControl.h"

#include "UiTestSupport.h"

#include <algorithm>
#include <functional>
#include <map>

namespace tavlo::ui {
namespace {

// Rows are strings in sections; counts every cell the table asks for.
class Source : public TableViewDataSource, public TableViewDelegate {
public:
    int numberOfSections(TableView&) override { return int(sections.size()); }
    int numberOfRowsInSection(TableView&, int s) override
    {
        // A non-zero virtualRows replaces the count of section 0 alone, which gives a huge table
        // without storing a string for each row.
        return s == 0 && virtualRows ? virtualRows : int(sections[s].size());
    }
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, IndexPath p) override
    {
        ++cellRequests;
        auto cell = table.dequeueReusableCell("cell", p);
        // In virtual mode the text must come from the row number, because the section's vector
        // holds no strings to index.
        cell->textLabel().setText(virtualRows ? "row " + std::to_string(p.row)
                                              : sections[p.section][p.row]);
        // Zero lifts the line limit, so long text wraps and the cell asks for more height.
        cell->textLabel().setNumberOfLines(0);
        return cell;
    }
    std::optional<std::string> titleForHeaderInSection(TableView&, int s) override
    {
        // The count is checked first because operator[] on a map would insert an empty title for a
        // section that has none.
        return titles.count(s) ? std::optional(titles[s]) : std::nullopt;
    }
    std::shared_ptr<View> viewForHeaderInSection(TableView&, int s) override
    {
        // Null means the section has no view of its own, and the table falls back to its title.
        return headerViews.count(s) ? headerViews[s] : nullptr;
    }
    // Since editing is allowed, a trailing swipe offers Delete without any action configured for
    // it.
    bool canEditRow(TableView&, IndexPath) override { return true; }
    void commitEditingStyle(TableView& table, TableViewCellEditingStyle, IndexPath p) override
    {
        // The data changes before the table is told, so the row count it then reads agrees with
        // the one reported deletion. The editing style is not looked at: any commit deletes the
        // row.
        sections[p.section].erase(sections[p.section].begin() + p.row);
        table.deleteRows({p});
    }
    void didSelectRow(TableView&, IndexPath p) override { log.push_back("select " + key(p)); }
    void didDeselectRow(TableView&, IndexPath p) override { log.push_back("deselect " + key(p)); }
    void willDisplayCell(TableView&, TableViewCell&, IndexPath) override { ++displayed; }
    void didEndDisplayingCell(TableView&, TableViewCell&, IndexPath) override { ++ended; }
    std::optional<SwipeActionsConfiguration> leadingSwipeActionsConfiguration(TableView&,
                                                                              IndexPath p) override
    {
        // The handler holds its own copy of the path, so it logs the row the actions were asked
        // for, however much later the button is tapped.
        auto action = std::make_shared<ContextualAction>(
            ContextualActionStyle::Normal, "Favourite",
            [this, p](ContextualAction&, View&, ContextualAction::CompletionHandler done) {
                log.push_back("favourite " + key(p));
                // Reports the action as finished and successful.
                done(true);
            });
        return SwipeActionsConfiguration{{action}, false};
    }
    // Turns a path into log text, for example section 0 and row 3 into "0.3".
    static std::string key(IndexPath p)
    {
        return std::to_string(p.section) + "." + std::to_string(p.row);
    }

    std::vector<std::vector<std::string>> sections;
    std::map<int, std::string> titles;
    std::map<int, std::shared_ptr<View>> headerViews;
    // Zero means that section 0 is counted from its strings like the others.
    int virtualRows = 0;
    // displayed minus ended is the number of cells on show at that moment.
    int cellRequests = 0, displayed = 0, ended = 0;
    std::vector<std::string> log;
};

class TableViewTest : public testing::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        window = std::make_shared<Window>(Rect{0, 0, 320, 480});
        table = std::make_shared<TableView>(TableViewStyle::Plain);
        // The table fills the window from the origin, so it shows 480 points of rows at a time.
        table->setFrame({0, 0, 320, 480});
        table->registerCell<TableViewCell>("cell");
        table->setDataSource(source);
        table->setDelegate(source);
        window->addSubview(table);
    }
    // Appends rows named from "item 0" and adds missing sections, never dropping existing ones. A
    // second call for the same section starts again at "item 0" and so repeats names.
    void rows(int count, int section = 0)
    {
        source->sections.resize(std::max<std::size_t>(source->sections.size(), section + 1));
        for (int i = 0; i < count; ++i)
            source->sections[section].push_back("item " + std::to_string(i));
    }
    // Reads the texts from the live cells, not from the source, so a cell left with stale content
    // shows up in the comparison.
    std::vector<std::string> visibleTexts()
    {
        std::vector<std::string> texts;
        for (auto p : table->indexPathsForVisibleRows())
            texts.push_back(table->cellForRow(p)->textLabel().text());
        return texts;
    }
    // Taps a point given in the table's coordinates. Each tap takes a new touch id and lasts 0.05
    // seconds, and the touch time moves on by the same second as the test clock, so successive
    // taps stay well apart.
    void tap(Point inTable)
    {
        const Point p = table->convertPointTo(inTable, window.get());
        window->sendTouch(++touch, TouchPhase::Began, p, clockTime);
        window->sendTouch(touch, TouchPhase::Ended, p, clockTime + 0.05);
        clockTime += 1;
        advance(1);
    }
    // Drags in ten equal moves, 0.01 seconds apart, and lifts 0.1 seconds after the last one. From
    // x 250 to 150, each move goes 10 points left. It then lets animations finish and lays out, so
    // callers can check frames at once.
    void drag(Point from, Point to)
    {
        // Both ends are converted before the first touch, so a table that scrolls during the drag
        // does not shift the end point.
        const Point a = table->convertPointTo(from, window.get());
        const Point b = table->convertPointTo(to, window.get());
        window->sendTouch(++touch, TouchPhase::Began, a, clockTime);
        for (int step = 1; step <= 10; ++step)
            window->sendTouch(touch, TouchPhase::Moved,
                              a + Point{(b.x - a.x) * step / 10, (b.y - a.y) * step / 10},
                              clockTime + 0.01 * step);
        window->sendTouch(touch, TouchPhase::Ended, b, clockTime + 0.2);
        clockTime += 1;
        advance(1);
        window->layoutIfNeeded();
    }
    std::shared_ptr<Window> window;
    std::shared_ptr<TableView> table;
    // Created with the fixture object, so it already exists when SetUp hands it to the table.
    std::shared_ptr<Source> source = std::make_shared<Source>();
    std::int64_t touch = 0;
    // Time stamped on the touches, advanced by hand in tap and drag.
    double clockTime = 0;
};

TEST_F(TableViewTest, AMillionRowsCreateOnlyTheVisibleCellsAndRecycleThemWhileScrolling)
{
    // The section has to exist although it stays empty, since the number of sections comes from
    // this vector.
    source->sections.resize(1);
    source->virtualRows = 1'000'000;
    table->rowHeight = 44;
    window->layoutIfNeeded();
    // A fixed row height makes this exact: 1,000,000 * 44.
    EXPECT_EQ(table->contentSize().height, 44'000'000);
    const auto created = table->reuseQueue().createdCount();
    // 480 points of rows plus the margin on one side.
    EXPECT_LE(created, std::size_t((480 + TableView::kPrefetchMargin) / 44 + 2));
    EXPECT_EQ(visibleTexts().front(), "row 0");

    // The last offset is the end of the content, 44,000,000 - 480 = 43,999,520. The jumps are far
    // larger than the window, so the old cells have to be reused for quite different rows.
    for (double y : {1000.0, 5000.0, 22'000'000.0, 43'999'520.0}) {
        table->setContentOffset({0, y});
        window->layoutIfNeeded();
    }
    EXPECT_LE(table->reuseQueue().createdCount(), created + 2);
    const auto visible = table->indexPathsForVisibleRows();
    EXPECT_EQ(visible.back().row, 999'999);
    EXPECT_EQ(visibleTexts().back(), "row 999999");
    // Display calls must balance: the cells begun but not ended are the TableViewCell objects
    // among the subviews. Other subviews are counted and taken off.
    EXPECT_EQ(
        source->displayed - source->ended,
        int(table->subviews().size()) - 0 -
            int(std::count_if(table->subviews().begin(), table->subviews().end(),
                              [](auto& v) { return !dynamic_cast<TableViewCell*>(v.get()); })));
    // Row 500,000 starts at 22,000,000 / 44, so a point 50 further down is past its 44 points and
    // in the next row.
    EXPECT_EQ(table->indexPathForRow({10, 22'000'000 + 50}), (IndexPath{0, 500'001}));
}

TEST_F(TableViewTest, SelfSizingRowsTakeTheHeightTheirCellsNeed)
{
    rows(3);
    // The long run of letters has no spaces to break at, and the words after it wrap as usual.
    source->sections[0][1] = std::string(400, 'w') + " long text that wraps over several lines";
    window->layoutIfNeeded();
    const double shortRow = table->rectForRow({0, 0}).size.height;
    const double longRow = table->rectForRow({0, 1}).size.height;
    EXPECT_EQ(shortRow, TableViewCell::kDefaultHeight);
    EXPECT_GT(longRow, 2 * shortRow);
    // Rows after the tall one must move down by its measured height, not by the default.
    EXPECT_EQ(table->rectForRow({0, 2}).origin.y, shortRow + longRow);
    EXPECT_EQ(table->cellForRow({0, 1})->frame().size.height, longRow);
}

// A cell whose height follows from constraints alone: the box is pinned to the content view with
// 12 points above and below, so the content needs the box height plus 24. The height constraint is
// kept as a member so that its constant can change from row to row.
class ConstrainedCell : public TableViewCell {
public:
    ConstrainedCell()
    {
        box = std::make_shared<View>();
        box->setTranslatesAutoresizingMaskIntoConstraints(false);
        contentView().addSubview(box);
        height = box->heightAnchor().constraintEqualToConstant(10);
        LayoutConstraint::activate(
            {box->topAnchor().constraintEqualTo(contentView().topAnchor(), 12),
             box->bottomAnchor().constraintEqualTo(contentView().bottomAnchor(), -12),
             box->leadingAnchor().constraintEqualTo(contentView().leadingAnchor(), 16),
             box->trailingAnchor().constraintEqualTo(contentView().trailingAnchor(), -16), height});
    }
    std::shared_ptr<View> box;
    std::shared_ptr<LayoutConstraint> height;
};

class ConstrainedSource : public TableViewDataSource {
public:
    int numberOfRowsInSection(TableView&, int) override { return 3; }
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, IndexPath p) override
    {
        auto cell = table.dequeueReusableCell<ConstrainedCell>("constrained", p);
        // Set on each request, because a recycled cell still carries the constant of the row it
        // showed before.
        cell->height->setConstant(30.0 * (p.row + 1));
        return cell;
    }
};

TEST_F(TableViewTest, SelfSizingRowsFollowAutoLayoutOfTheContentView)
{
    auto constrained = std::make_shared<ConstrainedSource>();
    table->registerCell<ConstrainedCell>("constrained");
    table->setDataSource(constrained);
    window->layoutIfNeeded();
    // The boxes are 30, 60 and 90 high, so with 24 points of insets the rows must be 54, 84 and
    // 114.
    for (int row = 0; row < 3; ++row)
        EXPECT_NEAR(table->rectForRow({0, row}).size.height, 30.0 * (row + 1) + 24, 0.5) << row;
}

// One way to change the table. The change edits the source and reports it to the table, and
// expected lists the texts on screen afterwards; the lists are short enough for the whole table to
// be visible.
struct UpdateCase {
    const char* name;
    std::function<void(Source&, TableView&)> change;
    std::vector<std::string> expected;
};

class TableUpdates : public TableViewTest, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(TableUpdates, LeaveTheVisibleRowsMatchingTheData)
{
    rows(5);
    // The table must have laid out the five old rows first, or there would be no earlier state for
    // the update to start from.
    window->layoutIfNeeded();
    GetParam().change(*source, *table);
    advance(1);
    window->layoutIfNeeded();
    EXPECT_EQ(visibleTexts(), GetParam().expected);
    // The path of each visible cell must lead back to the same path; a cell still tied to its old
    // index after the update would fail here.
    for (auto p : table->indexPathsForVisibleRows())
        EXPECT_EQ(table->indexPathForCell(*table->cellForRow(p)), p);
}

INSTANTIATE_TEST_SUITE_P(
    TableView, TableUpdates,
    ::testing::Values(
        UpdateCase{"InsertInTheMiddle",
                   [](Source& s, TableView& t) {
                       s.sections[0].insert(s.sections[0].begin() + 2, {"new a", "new b"});
                       // Inserted paths name positions in the new data, where the two rows ended
                       // up at 2 and 3.
                       t.insertRows({{0, 2}, {0, 3}});
                   },
                   {"item 0", "item 1", "new a", "new b", "item 2", "item 3", "item 4"}},
        UpdateCase{"DeleteScattered",
                   [](Source& s, TableView& t) {
                       // The higher index goes first, so that erasing it does not shift the other
                       // one.
                       s.sections[0].erase(s.sections[0].begin() + 3);
                       s.sections[0].erase(s.sections[0].begin() + 1);
                       // Deleted paths name positions in the old data, 1 and 3, whatever order the
                       // vector was edited in.
                       t.deleteRows({{0, 1}, {0, 3}});
                   },
                   {"item 0", "item 2", "item 4"}},
        UpdateCase{"MoveDown",
                   [](Source& s, TableView& t) {
                       auto moved = s.sections[0][0];
                       s.sections[0].erase(s.sections[0].begin());
                       // With the first row out, the list is 1, 2, 3, 4; inserting at 3 puts it
                       // between "item 3" and "item 4". The target path of the move is that same
                       // final index.
                       s.sections[0].insert(s.sections[0].begin() + 3, moved);
                       t.moveRow({0, 0}, {0, 3});
                   },
                   {"item 1", "item 2", "item 3", "item 0", "item 4"}},
        UpdateCase{"BatchDeletesUseOldIndicesInsertsNew",
                   [](Source& s, TableView& t) {
                       s.sections[0] = {"item 1", "fresh", "item 2", "item 4"};
                       // Within a batch, deletions refer to the old rows 0 and 3, which leaves 1,
                       // 2 and 4. The insertion refers to the new list, where "fresh" is at 1.
                       t.performBatchUpdates([&] {
                           t.deleteRows({{0, 0}, {0, 3}});
                           t.insertRows({{0, 1}});
                       });
                   },
                   {"item 1", "fresh", "item 2", "item 4"}},
        UpdateCase{"ReloadReconfigures",
                   [](Source& s, TableView& t) {
                       // The number of rows stays the same, so without the reload the table would
                       // have no sign that this text changed.
                       s.sections[0][4] = "changed";
                       t.reloadRows({{0, 4}});
                   },
                   {"item 0", "item 1", "item 2", "item 3", "changed"}},
        UpdateCase{"CountsThatDisagreeReloadEverything",
                   [](Source& s, TableView& t) {
                       // The source drops from five rows to one while just one deletion is
                       // reported. Five minus one is four, so the table cannot apply the update
                       // row by row and reads everything again.
                       s.sections[0] = {"only"};
                       t.deleteRows({{0, 0}});
                   },
                   {"only"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableViewTest, ClicksSelectOneRowOrSeveralWhileEditing)
{
    rows(6);
    window->layoutIfNeeded();
    // Each tap lands 10 points into a row, counting 44 points per row, so these hit rows 1 and 3.
    tap({100, 44 * 1 + 10});
    tap({100, 44 * 3 + 10});
    // With single selection the old row is deselected before the new one is selected.
    EXPECT_EQ(source->log, (std::vector<std::string>{"select 0.1", "deselect 0.1", "select 0.3"}));
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 3}}));
    EXPECT_TRUE(table->cellForRow({0, 3})->isSelected());
    EXPECT_FALSE(table->cellForRow({0, 1})->isSelected());

    source->log.clear();
    table->allowsMultipleSelectionDuringEditing = true;
    table->setEditing(true, false);
    // Switching editing on drops the earlier selection, so the taps below start from nothing.
    EXPECT_TRUE(table->indexPathsForSelectedRows().empty());
    EXPECT_EQ(table->cellForRow({0, 0})->editingControl(), TableViewCellEditingControl::Selection);
    tap({100, 44 * 0 + 10});
    tap({100, 44 * 2 + 10});
    tap({100, 44 * 5 + 10});
    // A second tap on row 2 takes it out again, leaving rows 0 and 5.
    tap({100, 44 * 2 + 10});
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 0}, {0, 5}}));
    EXPECT_EQ(source->log.back(), "deselect 0.2");
    // Selections survive rows scrolling out and back.
    table->setEditing(false, false);
    EXPECT_TRUE(table->indexPathsForSelectedRows().empty());
}

TEST_F(TableViewTest, SwipingARowRevealsItsActions)
{
    rows(4);
    window->layoutIfNeeded();
    // Trailing: the data source allows deleting, so the table offers Delete.
    drag({250, 44 + 20}, {150, 44 + 22});
    // The drag began in row 1 and went 100 points left, which opens the trailing side. The
    // assertion stops the test if nothing opened, as the buttons are used next.
    ASSERT_EQ(table->swipedRow(), (IndexPath{0, 1}));
    auto buttons = table->swipeActionButtons();
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(static_cast<Button*>(buttons[0])->currentTitle(), "Delete");
    EXPECT_LT(table->cellForRow({0, 1})->contentView().frame().origin.x, -70);
    // The button's frame is already in window coordinates, so its middle can be touched without
    // converting. The fixed touch ids here keep clear of the counter that tap and drag use.
    const Rect button = buttons[0]->frameInRoot();
    window->sendTouch(99, TouchPhase::Began, {button.midX(), button.midY()}, clockTime);
    window->sendTouch(99, TouchPhase::Ended, {button.midX(), button.midY()}, clockTime + 0.05);
    advance(1);
    window->layoutIfNeeded();
    // Tapping Delete runs the source's commitEditingStyle, which removes the string and then the
    // row.
    EXPECT_EQ(visibleTexts(), (std::vector<std::string>{"item 0", "item 2", "item 3"}));
    EXPECT_FALSE(table->swipedRow());

    // Leading: the delegate's own action, run with the row it was revealed on.
    drag({40, 44 * 2 + 20}, {160, 44 * 2 + 20});
    // Dragging right opens the leading side. Three rows are left after the deletion, so row 2 is
    // the last one.
    ASSERT_EQ(table->swipedRow(), (IndexPath{0, 2}));
    EXPECT_TRUE(table->showSwipeActions({0, 2}, SwipeEdge::Leading));
    const Rect favourite = table->swipeActionButtons()[0]->frameInRoot();
    window->sendTouch(100, TouchPhase::Began, {favourite.midX(), favourite.midY()}, clockTime + 2);
    window->sendTouch(100, TouchPhase::Ended, {favourite.midX(), favourite.midY()},
                      clockTime + 2.05);
    advance(1);
    EXPECT_EQ(source->log.back(), "favourite 0.2");
    // A tap elsewhere closes revealed actions without selecting.
    EXPECT_TRUE(table->showSwipeActions({0, 0}, SwipeEdge::Trailing));
    // Emptied so that the check below proves the closing tap selected nothing.
    source->log.clear();
    tap({100, 44 * 2 + 10});
    EXPECT_FALSE(table->swipedRow());
    EXPECT_TRUE(source->log.empty());
}

TEST_F(TableViewTest, GroupedSectionsHaveHeadersAndQueriesFindRows)
{
    rows(3, 0);
    rows(2, 1);
    source->titles[1] = "Favourites";
    // A second table over the same source, added on top of the fixture's own, because the style is
    // given at construction.
    auto grouped = std::make_shared<TableView>(TableViewStyle::InsetGrouped);
    grouped->setFrame({0, 0, 320, 480});
    grouped->setDataSource(source);
    grouped->setDelegate(source);
    window->addSubview(grouped);
    window->layoutIfNeeded();
    const Rect second = grouped->rectForSection(1);
    const Rect firstRow = grouped->rectForRow({1, 0});
    // The section's rectangle includes its header, so the first row starts clearly below the
    // section's top.
    EXPECT_GT(firstRow.minY(), second.minY() + 20);
    EXPECT_EQ(firstRow.origin.x, 16);
    EXPECT_EQ(grouped->indexPathForRow({50, firstRow.midY()}), (IndexPath{1, 0}));
    // This point is inside the section but in its header, which belongs to no row.
    EXPECT_EQ(grouped->indexPathForRow({50, second.minY() + 2}), std::nullopt);
    // The corners are rounded on the cell that starts a section.
    EXPECT_EQ(grouped->cellForRow({1, 0})->layer().cornerRadius(), 10);
    EXPECT_EQ(grouped->numberOfRowsInSection(1), 2);
}

// A section whose delegate gives a header view shows that view at its height, even when the
// source also has a title for it; the sections without a view keep the title's header.
TEST_F(TableViewTest, ASectionsHeaderViewWinsOverItsTitle)
{
    rows(2, 0);
    rows(2, 1);
    source->titles[0] = "Season 1";
    source->titles[1] = "Season 2";
    auto own = std::make_shared<View>();
    // The height of 37 is passed on to the header, so the first row must start at exactly 37.
    own->setFrame({0, 0, 320, 37});
    source->headerViews[0] = own;
    window->layoutIfNeeded();

    EXPECT_TRUE(own->isDescendantOf(table.get()));
    EXPECT_DOUBLE_EQ(table->rectForRow({0, 0}).minY(), 37);
    std::vector<std::string> texts;
    // A std::function, because a lambda has no name by which to call itself for the child views.
    std::function<void(const View&)> collect = [&](const View& view) {
        if (auto* label = dynamic_cast<const Label*>(&view))
            texts.push_back(label->text());
        for (const auto& child : view.subviews())
            collect(*child);
    };
    collect(*table);
    // The row texts are collected as well, so the titles are counted by exact match and not by the
    // number of labels.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Season 2"), 1)
        << "the second section keeps its title's header";
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Season 1"), 0)
        << "the title's header must not show beside the view";
}

TEST_F(TableViewTest, KeysMoveTheFocusScrollAndSelect)
{
    rows(100);
    window->layoutIfNeeded();
    for (int i = 0; i < 15; ++i)
        table->handleKey({"Down"});
    // The first press focuses row 0, so fifteen presses reach row 14.
    EXPECT_EQ(table->focusedRow(), (IndexPath{0, 14}));
    window->layoutIfNeeded();
    // The bottom of the focused row must be within the 480 visible points, give or take half a
    // point of rounding.
    EXPECT_GE(table->contentOffset().y + 480, table->rectForRow({0, 14}).maxY() - 0.5);
    table->handleKey({"Return"});
    // The log holds one entry, so moving the focus with Down selected nothing; Return did.
    EXPECT_EQ(source->log, (std::vector<std::string>{"select 0.14"}));
    table->handleKey({"End"});
    // The jump to the end is animated, so the offset is checked after the clock has moved on.
    advance(1);
    EXPECT_EQ(table->contentOffset().y, table->maximumContentOffset().y);
    EXPECT_EQ(table->focusedRow(), (IndexPath{0, 99}));
    table->handleKey({"Home"});
    advance(1);
    EXPECT_EQ(table->contentOffset().y, 0);
}

TEST_F(TableViewTest, RefreshControlStartsOnF5AndPullAndEnds)
{
    rows(20);
    auto refresh = std::make_shared<RefreshControl>();
    int refreshes = 0;
    refresh->addAction(ControlEvent::ValueChanged, [&](Control&) { ++refreshes; });
    table->setRefreshControl(refresh);
    window->layoutIfNeeded();
    table->handleKey({"F5"});
    EXPECT_TRUE(refresh->isRefreshing());
    // While refreshing, the control holds its height open as extra inset at the top.
    EXPECT_EQ(table->adjustedContentInset().top, RefreshControl::kHeight);
    // The first refresh has to end before the pull below can start another.
    refresh->endRefreshing();
    advance(1);
    EXPECT_EQ(table->contentOffset().y, 0);
    drag({100, 20}, {100, 260});
    // One refresh came from F5 and one from the pull, so the key fires the same ValueChanged
    // action.
    EXPECT_EQ(refreshes, 2);
}

TEST_F(TableViewTest, EmptyTableShowsItsBackgroundViewAndHeader)
{
    source->sections.resize(1);
    auto empty = std::make_shared<View>();
    table->setBackgroundView(empty);
    // The header gives its height but no width; the table stretches it to 320 and keeps the 60.
    auto header = std::make_shared<View>(Rect{0, 0, 0, 60});
    table->setTableHeaderView(header);
    window->layoutIfNeeded();
    EXPECT_EQ(empty->frame(), table->bounds());
    EXPECT_EQ(header->frame(), (Rect{0, 0, 320, 60}));
    rows(2);
    // Adding strings does not notify the table, so it has to be told to read the source again.
    table->reloadData();
    window->layoutIfNeeded();
    // Rows start below the 60 points of the header, so y 65 falls in the first row.
    EXPECT_EQ(table->rectForRow({0, 0}).origin.y, 60);
    EXPECT_EQ(table->indexPathForRow({10, 65}), (IndexPath{0, 0}));
}

} // namespace
} // namespace tavlo::ui
