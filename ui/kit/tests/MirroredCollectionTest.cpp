/*
 * Checks that a mirrored collection keeps a mapped copy of an observable source in step with it,
 * index by index. Each parameterized case builds the mirror over the initial values and only then
 * edits the source, so the first items come from construction and the later ones from change
 * notifications. The separate tests cover what comparing values cannot show: which target objects
 * survive a change, and when the mirror stops listening.
 */
#include "ui/kit/collections/MirroredCollection.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavlo::kit {
namespace {

using NumberSource = mvvm::ObservableCollection<int>;
using Mirror = MirroredCollection<int, std::string>;

std::string Mapped(int value)
{
    return "item " + std::to_string(value);
}

// Maps the source from scratch, so the expected list owes nothing to the mirror's own bookkeeping.
std::vector<std::string> Expected(const NumberSource& source)
{
    std::vector<std::string> expected;
    for (int value : source)
        expected.push_back(Mapped(value));
    return expected;
}

// One named edit script. The name becomes part of the test's name, so it may hold only letters,
// digits and underscores and must be unique in the suite.
struct ChangeSequence {
    const char* name;
    std::vector<int> initial;
    std::function<void(NumberSource&)> changes;
};

class MirroredCollectionTest : public ::testing::TestWithParam<ChangeSequence> {};

TEST_P(MirroredCollectionTest, MirrorsEveryChangeAtTheSameIndices)
{
    auto source = std::make_shared<NumberSource>(GetParam().initial);
    Mirror mirror(source, Mapped);
    GetParam().changes(*source);

    EXPECT_EQ(mirror.Items(), Expected(*source));
}

INSTANTIATE_TEST_SUITE_P(
    ChangeSequences, MirroredCollectionTest,
    ::testing::Values(
        ChangeSequence{"AddThreeAtTheEnd",
                       {},
                       [](NumberSource& s) {
                           s.AddRange({1, 2, 3});
                       }},
        ChangeSequence{
            "InsertAtTheFront", {1, 2, 3, 4, 5}, [](NumberSource& s) { s.Insert(0, 9); }},
        ChangeSequence{"InsertInTheMiddle", {1, 2, 3}, [](NumberSource& s) { s.Insert(1, 7); }},
        ChangeSequence{"RemoveFirst", {1, 2, 3}, [](NumberSource& s) { s.RemoveAt(0); }},
        ChangeSequence{"RemoveRangeInTheMiddle",
                       {1, 2, 3, 4, 5},
                       [](NumberSource& s) { s.RemoveRange(1, 3); }},
        ChangeSequence{"ReplaceOne", {1, 2, 3}, [](NumberSource& s) { s.Set(1, 20); }},
        ChangeSequence{"MoveForwardAndBack",
                       {1, 2, 3, 4},
                       [](NumberSource& s) {
                           // One move goes towards the end and one towards the front, because the
                           // items in between shift in opposite directions.
                           s.Move(0, 3);
                           s.Move(2, 0);
                       }},
        ChangeSequence{"ClearThenRefill",
                       {1, 2},
                       [](NumberSource& s) {
                           // The refill must start at index 0 again, with nothing left over from
                           // the two old items.
                           s.Clear();
                           s.AddRange({5, 6});
                       }},
        ChangeSequence{"MixedEdits",
                       {1, 2, 3},
                       [](NumberSource& s) {
                           // The source goes from 1, 2, 3 to 0, 1, 2, 3, then 0, 1, 2, 30, then 0,
                           // 2, 30, then 0, 2, 30, 4, then 0, 4, 2, 30, then 8, 9 and finally 8,
                           // 10, 9. An index wrong at one step would put later edits in the wrong
                           // place.
                           s.Insert(0, 0);
                           s.Set(3, 30);
                           s.RemoveAt(1);
                           s.Add(4);
                           s.Move(3, 1);
                           s.ReplaceWith({8, 9});
                           s.Insert(1, 10);
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MirroredCollection, ReplacingAnItemKeepsTheOtherTargetItems)
{
    auto source = std::make_shared<NumberSource>(std::vector<int>{1, 2, 3});
    // Target items are objects, so keeping the untouched ones is observable.
    MirroredCollection<int, std::shared_ptr<int>> mirror(
        source, [](int value) { return std::make_shared<int>(value); });
    // The mapping makes a new object at each call, so an equal pointer later proves that this item
    // was not mapped again.
    const auto first = mirror[0];
    const auto last = mirror[2];

    source->Set(1, 20);

    ASSERT_EQ(mirror.Count(), 3u);
    EXPECT_EQ(mirror[0], first);
    EXPECT_EQ(*mirror[1], 20);
    EXPECT_EQ(mirror[2], last);
}

TEST(MirroredCollection, AResetRebuildsEveryTargetItem)
{
    auto source = std::make_shared<NumberSource>(std::vector<int>{1, 2});
    MirroredCollection<int, std::shared_ptr<int>> mirror(
        source, [](int value) { return std::make_shared<int>(value); });
    // Holding the old object keeps its address in use, so a rebuilt item cannot land on the same
    // address and look unchanged.
    const auto before = mirror[0];

    // The values stay the same on purpose: replacing the whole content rebuilds the items even
    // when nothing differs.
    source->ReplaceWith({1, 2});

    EXPECT_NE(mirror[0], before);
    EXPECT_EQ(*mirror[0], 1);
}

TEST(MirroredCollection, AfterDisposeTheMirrorKeepsItsItemsAndStopsFollowing)
{
    auto source = std::make_shared<NumberSource>(std::vector<int>{1, 2});
    Mirror mirror(source, Mapped);

    mirror.Dispose();
    // The source ends as 2, 3, while the mirror must still hold the texts for 1 and 2.
    source->Add(3);
    source->RemoveAt(0);

    EXPECT_FALSE(mirror.IsFollowingSource());
    EXPECT_EQ(mirror.Items(), (std::vector<std::string>{"item 1", "item 2"}));
}

TEST(MirroredCollection, RangeReadsTheSourceAsItIsNow)
{
    auto source = std::make_shared<NumberSource>(std::vector<int>{1, 2, 3});
    Mirror mirror(source, Mapped);
    source->Set(2, 7);

    // The arguments are a start index and a count: two items from index 1, that is the values 2
    // and 7.
    EXPECT_EQ(mirror.Range(1, 2), (std::vector<std::string>{"item 2", "item 7"}));
}

TEST(MirroredCollection, AMirrorThatIsGoneNoLongerHearsTheSource)
{
    auto source = std::make_shared<NumberSource>();
    {
        // The source outlives this scope, so the mirror has to unsubscribe when destroyed;
        // otherwise the addition below would call into a dead object.
        Mirror mirror(source, Mapped);
    }
    source->Add(1);
    EXPECT_EQ(source->CollectionChanged().SubscriberCount(), 0u);
}

} // namespace
} // namespace tavlo::kit
