/*
 * Pins down the behaviour of small value types: a rectangle, a record and its builder, two message
 * types and a value holder. The points that matter to callers are that a built record goes on
 * sharing its lists with the builder, and that a message cannot be made without a sender.
 */
#include "core/app/BuiltRecord.h"
#include "core/app/GridRect.h"
#include "core/app/playlists/PayloadMessages.h"
#include "core/app/ValueHolder.h"

#include <gtest/gtest.h>

#include <string>

namespace tavlo::app {
namespace {

TEST(SmallModelsTest, GridRectKeepsItsFourValuesInOrder)
{
    // Four different values, so that two swapped constructor arguments would show.
    const GridRect rect(1, 2, 3, 4);
    EXPECT_EQ(rect.X, 1);
    EXPECT_EQ(rect.Y, 2);
    EXPECT_EQ(rect.Width, 3);
    EXPECT_EQ(rect.Height, 4);
    EXPECT_EQ(GridRect(), GridRect(0, 0, 0, 0));
}

TEST(SmallModelsTest, AFreshBuilderBuildsAnEmptyRecord)
{
    auto builder = BuiltRecordBuilder::Create();
    const auto record = builder.Build();
    // The lists are empty but never null, so readers of a record can go through them without a
    // check.
    ASSERT_NE(record->Items, nullptr);
    ASSERT_NE(record->Pairs, nullptr);
    EXPECT_TRUE(record->Items->empty());
    EXPECT_TRUE(record->Pairs->empty());
    EXPECT_FALSE(record->Primary.has_value());
    EXPECT_FALSE(record->Secondary.has_value());
}

TEST(SmallModelsTest, TheBuilderFillsTheRecordAndKeepsSharingItsLists)
{
    auto builder = BuiltRecordBuilder::Create();
    // The same pair is added twice on purpose: duplicates are kept, giving two pairs.
    builder.AddItem(std::string("one")).AddPair(1, 2).AddPair(1, 2);
    builder.SetPrimary(std::string("primary"));
    builder.SetSecondary(7);
    const auto record = builder.Build();
    ASSERT_EQ(record->Pairs->size(), 2u);
    EXPECT_EQ(std::any_cast<int>((*record->Pairs)[0].First), 1);
    EXPECT_EQ(std::any_cast<int>((*record->Pairs)[1].Second), 2);
    EXPECT_NE(&(*record->Pairs)[0], &(*record->Pairs)[1]);
    EXPECT_EQ(std::any_cast<std::string>(record->Primary), "primary");
    EXPECT_EQ(std::any_cast<int>(record->Secondary), 7);

    // Adding after Build reaches the finished record, whose list grows from one item to two.
    // Reusing a builder therefore changes the records it has already built.
    builder.AddItem(std::string("two"));
    ASSERT_EQ(record->Items->size(), 2u);
    EXPECT_EQ(std::any_cast<std::string>(record->Items->back()), "two");
}

TEST(SmallModelsTest, MessagesNeedASenderAndStartEmpty)
{
    int sender = 0;
    const PayloadMessageA a(&sender);
    EXPECT_EQ(a.Sender(), &sender);
    EXPECT_FALSE(a.PartA.has_value());
    EXPECT_EQ(a.Count, 0);
    EXPECT_FALSE(a.PartB.has_value());
    const PayloadMessageB b(&sender, 1, std::string("b"));
    EXPECT_EQ(std::any_cast<int>(b.PartA), 1);
    EXPECT_EQ(std::any_cast<std::string>(b.PartB), "b");

    // A null sender is refused at construction, so code receiving a message need not expect one.
    EXPECT_THROW(PayloadMessageA(nullptr), std::invalid_argument);
    EXPECT_THROW(PayloadMessageB(nullptr, 1, 2), std::invalid_argument);
}

TEST(SmallModelsTest, MessagesTravelThroughTheMessenger)
{
    base::Messenger messenger;
    int received = 0;
    // The subscription is held in a variable until the message is out. The check right after
    // Publish also relies on the handler running within that call.
    auto subscription = messenger.Subscribe<PayloadMessageA>(
        [&](const PayloadMessageA& message) { received = message.Count; });
    PayloadMessageA message(&messenger);
    message.Count = 42;
    messenger.Publish(message);
    EXPECT_EQ(received, 42);
}

TEST(SmallModelsTest, ValueHolderKeepsItsValue)
{
    ValueHolder<std::string> holder("x");
    EXPECT_EQ(holder.Value, "x");
    holder.Value = "y";
    EXPECT_EQ(holder.Value, "y");
}

} // namespace
} // namespace tavlo::app
