/*
 * Checks how a guarded operation picks one of three callbacks for an item: plain without a key,
 * non-member or member with one, the last only if the gate agrees. The callbacks log to ran_, and
 * the fakes record what they were asked, so each test sees both the choice and the questions
 * behind it.
 */
#include "ListFakes.h"

#include "core/viewmodels/lists/GuardedOperation.h"
#include "platform/async/SyncWait.h"

#include <gtest/gtest.h>

namespace tavlo::viewmodels {
namespace {

// The virtual destructor makes the type polymorphic, so a cast at run time can find out whether an
// Item is also an IKeyedItem.
class Item {
public:
    virtual ~Item() = default;
};

class KeyedItem : public Item, public IKeyedItem {
public:
    explicit KeyedItem(std::string key) : key_(std::move(key)) {}
    std::string Key() const override { return key_; }

private:
    std::string key_;
};

using Guarded = GuardedOperation<Item, int>;

class GuardedOperationTest : public ::testing::Test {
protected:
    // Each operation records its name and the value it received, and answers `answer`.
    Guarded::Operation Recording(std::string name)
    {
        return [this, name](std::shared_ptr<Item>, int value, std::any,
                            async::CancellationToken) -> async::Task<bool> {
            // answer_ is read when the operation runs, so a test may change it after Make.
            ran_.push_back(name + ":" + std::to_string(value));
            co_return answer_;
        };
    }
    Guarded Make()
    {
        // The position decides the role: plain, non-member, member.
        return Guarded(gate_, membership_,
                       {Recording("plain"), Recording("non-member"), Recording("member")});
    }
    bool Run(std::shared_ptr<Item> item)
    {
        // The local keeps the lambdas and their captures alive until the coroutine has finished.
        auto guarded = Make();
        return async::SyncWait(guarded.RunGuardedAsync(std::move(item), 7, std::any(), {}));
    }

    std::shared_ptr<testing::ScriptedGate> gate_ = std::make_shared<testing::ScriptedGate>();
    std::shared_ptr<testing::FixedMembership> membership_ =
        std::make_shared<testing::FixedMembership>();
    std::vector<std::string> ran_;
    bool answer_ = true;
};

// A null item counts as one without a key. Running with both answers shows that the operation's
// result is passed through.
TEST_F(GuardedOperationTest, ItemsWithoutKeyRunThePlainOperationWithoutAskingAnyone)
{
    answer_ = false;
    EXPECT_FALSE(Run(std::make_shared<Item>()));
    answer_ = true;
    EXPECT_TRUE(Run(nullptr));
    EXPECT_EQ(ran_, (std::vector<std::string>{"plain:7", "plain:7"}));
    EXPECT_TRUE(membership_->Asked.empty());
    EXPECT_EQ(gate_->SecondAsked, 0);
}

TEST_F(GuardedOperationTest, KeyedItemsFollowMembershipAndTheGate)
{
    struct Case {
        bool member, gate;
        bool expected;
        std::vector<std::string> ran;
        int gateAsked;
    };
    // In the second row a member meets a closed gate: nothing runs and the result is false,
    // although answer_ is true. Non-members never reach the gate.
    const Case cases[] = {
        {false, false, true, {"non-member:7"}, 0},
        {true, false, false, {}, 1},
        {true, true, true, {"member:7"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.member << c.gate);
        // The fixture is shared by all rows, so log and counter start afresh; Asked keeps growing,
        // hence back() below.
        ran_.clear();
        gate_->SecondAsked = 0;
        membership_->Answer = c.member;
        gate_->Second = c.gate;
        EXPECT_EQ(Run(std::make_shared<KeyedItem>("key-1")), c.expected);
        EXPECT_EQ(ran_, c.ran);
        EXPECT_EQ(membership_->Asked.back(), "key-1");
        EXPECT_EQ(gate_->SecondAsked, c.gateAsked);
    }
}

TEST_F(GuardedOperationTest, AFailingCheckReachesTheCaller)
{
    class FailingMembership : public IMembershipService {
    public:
        async::Task<bool> ContainsAsync(std::string key, async::CancellationToken) override
        {
            throw std::runtime_error("membership unavailable for " + key);
            // Never reached, but it makes the function a coroutine, so the exception travels in
            // the task instead of leaving the call itself.
            co_return false;
        }
    };
    Guarded guarded(gate_, std::make_shared<FailingMembership>(),
                    {Recording("plain"), Recording("non-member"), Recording("member")});
    EXPECT_THROW(async::SyncWait(
                     guarded.RunGuardedAsync(std::make_shared<KeyedItem>("k"), 1, std::any(), {})),
                 std::runtime_error);
    EXPECT_TRUE(ran_.empty());
    // An empty set of operations is refused at construction, before any item is run.
    EXPECT_THROW(Guarded(gate_, membership_, {}), std::invalid_argument);
}

} // namespace
} // namespace tavlo::viewmodels
