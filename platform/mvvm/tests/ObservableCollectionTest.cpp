/*
 * Checks that each change to an ObservableCollection raises one notification describing it, and
 * that changes without effect or with a bad index raise none. The first suite applies one change
 * per case to the same four items, then compares the contents and every field of the event. The
 * other tests cover empty ranges, absent items and out-of-range indexes, where the contents must
 * stay as they were.
 */
#include "platform/mvvm/ObservableCollection.h"

#include <gtest/gtest.h>

namespace tavlo::mvvm {
namespace {

using Action = CollectionChangeAction;
using Args = CollectionChangedEventArgs<int>;

// One change with the contents and event it should produce. An index of -1 marks a side that does
// not apply: an add has no old index, a remove has no new one, and a reset has neither.
struct ChangeCase {
    // Used as the test name suffix, so it must be unique within the suite and made of letters,
    // digits or underscores, as GoogleTest demands.
    const char* name;
    std::function<void(ObservableCollection<int>&)> change;
    std::vector<int> after;
    Action action;
    std::vector<int> newItems;
    std::vector<int> oldItems;
    std::ptrdiff_t newIndex;
    std::ptrdiff_t oldIndex;
};

class ObservableCollectionChangeTest : public ::testing::TestWithParam<ChangeCase> {};

// Every change starts from [10, 20, 30, 40] and must raise exactly one notification.
TEST_P(ObservableCollectionChangeTest, RaisesOneNotificationDescribingTheChange)
{
    const auto& c = GetParam();
    ObservableCollection<int> items(std::vector<int>{10, 20, 30, 40});
    std::vector<Args> raised;
    auto subscription =
        items.CollectionChanged().Subscribe([&](const Args& args) { raised.push_back(args); });
    c.change(items);
    EXPECT_EQ(items.Items(), c.after);
    // Stops on any other count, since the checks below read the first element.
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].Action, c.action);
    EXPECT_EQ(raised[0].NewItems, c.newItems);
    EXPECT_EQ(raised[0].OldItems, c.oldItems);
    EXPECT_EQ(raised[0].NewStartingIndex, c.newIndex);
    EXPECT_EQ(raised[0].OldStartingIndex, c.oldIndex);
}

// The target of a move is the item's final index, counted after it has been taken out. Move(0, 2)
// lifts 10 out, leaving [20, 30, 40], and puts it back at 2, giving [20, 30, 10, 40]. Move(3, 1)
// puts 40 at 1, giving [10, 40, 20, 30]. A move lists the same item as new and old, while Set
// reports both values at one index.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObservableCollectionChangeTest,
    ::testing::Values(
        ChangeCase{
            "Add", [](auto& c) { c.Add(50); }, {10, 20, 30, 40, 50}, Action::Add, {50}, {}, 4, -1},
        ChangeCase{"Insert",
                   [](auto& c) { c.Insert(1, 15); },
                   {10, 15, 20, 30, 40},
                   Action::Add,
                   {15},
                   {},
                   1,
                   -1},
        ChangeCase{"AddRange",
                   [](auto& c) {
                       // Three items make one event, not three: all are listed together, starting
                       // at 4, the old item count.
                       c.AddRange({50, 60, 70});
                   },
                   {10, 20, 30, 40, 50, 60, 70},
                   Action::Add,
                   {50, 60, 70},
                   {},
                   4,
                   -1},
        ChangeCase{"RemoveAt",
                   [](auto& c) { c.RemoveAt(2); },
                   {10, 20, 40},
                   Action::Remove,
                   {},
                   {30},
                   -1,
                   2},
        ChangeCase{"RemoveItem",
                   [](auto& c) { c.Remove(10); },
                   {20, 30, 40},
                   Action::Remove,
                   {},
                   {10},
                   -1,
                   0},
        ChangeCase{"RemoveRange",
                   [](auto& c) { c.RemoveRange(1, 2); },
                   {10, 40},
                   Action::Remove,
                   {},
                   {20, 30},
                   -1,
                   1},
        ChangeCase{"RemoveItems",
                   [](auto& c) {
                       // The removed items 40 and 10 were not neighbours, so no single start index
                       // could describe them and the event is a Reset. The absent 99 is skipped
                       // without an error.
                       c.RemoveItems({40, 10, 99});
                   },
                   {20, 30},
                   Action::Reset,
                   {},
                   {},
                   -1,
                   -1},
        ChangeCase{"Replace",
                   [](auto& c) { c.Set(3, 44); },
                   {10, 20, 30, 44},
                   Action::Replace,
                   {44},
                   {40},
                   3,
                   3},
        ChangeCase{"MoveForward",
                   [](auto& c) { c.Move(0, 2); },
                   {20, 30, 10, 40},
                   Action::Move,
                   {10},
                   {10},
                   2,
                   0},
        ChangeCase{"MoveBack",
                   [](auto& c) { c.Move(3, 1); },
                   {10, 40, 20, 30},
                   Action::Move,
                   {40},
                   {40},
                   1,
                   3},
        ChangeCase{"Clear", [](auto& c) { c.Clear(); }, {}, Action::Reset, {}, {}, -1, -1},
        ChangeCase{"ReplaceWith",
                   [](auto& c) {
                       // A Reset lists no items, so a subscriber has to read the collection again
                       // to learn that it now holds [1, 2].
                       c.ReplaceWith({1, 2});
                   },
                   {1, 2},
                   Action::Reset,
                   {},
                   {},
                   -1,
                   -1}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

TEST(ObservableCollectionTest, EmptyRangesAndAbsentItemsRaiseNothing)
{
    ObservableCollection<int> items(std::vector<int>{1, 2});
    int raised = 0;
    auto subscription = items.CollectionChanged().Subscribe([&](const Args&) { ++raised; });
    items.AddRange({});
    // A valid start with a count of zero is accepted and silent, unlike the out-of-range calls
    // tested further down.
    items.RemoveRange(1, 0);
    items.RemoveItems({7, 8});
    // A missing item is an ordinary outcome, reported by the return value and not by an exception.
    EXPECT_FALSE(items.Remove(9));
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(items.Count(), 2u);
}

struct BadIndexCase {
    const char* name;
    std::function<void(ObservableCollection<int>&)> change;
};

class ObservableCollectionBadIndexTest : public ::testing::TestWithParam<BadIndexCase> {};

TEST_P(ObservableCollectionBadIndexTest, ThrowsAndLeavesTheItemsAlone)
{
    ObservableCollection<int> items(std::vector<int>{1, 2, 3});
    int raised = 0;
    auto subscription = items.CollectionChanged().Subscribe([&](const Args&) { ++raised; });
    EXPECT_THROW(GetParam().change(items), std::out_of_range);
    // The index has to be checked before anything is altered. A move with a bad target, for
    // example, must not have taken its item out already.
    EXPECT_EQ(items.Items(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(raised, 0);
}

// With three items, each index is just beyond its limit. Insert allows one position more than the
// others, the end, so its bad index is 4 and not 3. RemoveRange(2, 2) starts on a valid item but
// would also need index 3. Move(0, 3) fails because the last final position is 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObservableCollectionBadIndexTest,
    ::testing::Values(BadIndexCase{"InsertPastEnd", [](auto& c) { c.Insert(4, 0); }},
                      BadIndexCase{"RemoveAtEnd", [](auto& c) { c.RemoveAt(3); }},
                      BadIndexCase{"RangePastEnd", [](auto& c) { c.RemoveRange(2, 2); }},
                      BadIndexCase{"SetPastEnd", [](auto& c) { c.Set(3, 0); }},
                      BadIndexCase{"MoveFromPastEnd", [](auto& c) { c.Move(3, 0); }},
                      BadIndexCase{"MoveToPastEnd", [](auto& c) { c.Move(0, 3); }}),
    [](const ::testing::TestParamInfo<BadIndexCase>& info) {
        return std::string(info.param.name);
    });

} // namespace
} // namespace tavlo::mvvm
