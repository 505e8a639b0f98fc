/*
 * Checks when a DelegatingDataService turns a message on the shared Messenger into its own Changed
 * event, and that its own work raises none. A service hears messages either while the handle from
 * SubscribeToMessages is kept or, after FollowMessages, for as long as it lives. The fixture
 * counts the events of service_ alone.
 */
#include "DataTestFixture.h"

#include "core/data/DelegatingDataService.h"
#include "core/data/TableQuery.h"

#include <thread>

namespace tavlo::data {
namespace {

using testing::Key;

// Its own work counts the sections and notes the thread it ran on.
class SectionCountService
    : public DelegatingDataService<SectionEntity, models::SectionModel, std::int64_t> {
public:
    using DelegatingDataService::DelegatingDataService;
    // Mutable because RunOwnWork is const. It is written on the worker thread and read by the test
    // only after Wait has returned.
    mutable std::thread::id ranOn;

protected:
    std::int64_t RunOwnWork(Connection& connection) const override
    {
        ranOn = std::this_thread::get_id();
        return TableQuery<SectionEntity>(connection).Count();
    }
};

class DataServiceMessagesTest : public testing::DataTest {
protected:
    DataServiceMessagesTest()
    {
        counted_ = service_.Changed.Subscribe([this](const void*) { ++changes_; });
    }

    void PublishContentChanged()
    {
        messages_->Publish(models::PlaylistContentChangedMessage(this, Key(9)));
    }

    SectionCountService service_{database_, options_, mapper_, loggers_, messages_};
    int changes_ = 0;
    // Declared last so that it is destroyed first, ending the subscription before the counter and
    // the service that its handler depends on.
    base::Subscription counted_;
};

TEST_F(DataServiceMessagesTest, AContentMessageRaisesChangedWhileTheHandleIsKept)
{
    PublishContentChanged();
    EXPECT_EQ(changes_, 0) << "a service that does not subscribe hears nothing";

    auto handle = service_.SubscribeToMessages();
    PublishContentChanged();
    // A message without a key counts like one with a key, which makes 2.
    messages_->Publish(models::PlaylistContentChangedMessage(this, std::nullopt));
    EXPECT_EQ(changes_, 2);

    handle.Reset();
    PublishContentChanged();
    EXPECT_EQ(changes_, 2) << "the dropped handle took the handler with it";
}

TEST_F(DataServiceMessagesTest, AFollowingServiceHearsEveryMessageUntilItIsGone)
{
    service_.FollowMessages();
    PublishContentChanged();
    PublishContentChanged();
    EXPECT_EQ(changes_, 2);

    auto gone =
        std::make_unique<SectionCountService>(database_, options_, mapper_, loggers_, messages_);
    gone->FollowMessages();
    gone.reset();
    PublishContentChanged();
    // Only service_ is counted and it still follows, so this publish adds one to the earlier 2.
    EXPECT_EQ(changes_, 3) << "the destroyed service left no handler behind";
}

TEST_F(DataServiceMessagesTest, OwnWorkRunsInTheDatabaseAndTellsNoListener)
{
    EXPECT_EQ(Wait(service_.RunOwnWorkAsync()), 0);
    for (int n = 1; n <= 3; ++n) {
        SectionEntity row;
        row.Id = Key(n);
        // Written straight through the connection, which raises no Changed, so the final count of
        // 0 speaks for the own work alone.
        Db().Insert(row);
    }
    EXPECT_EQ(Wait(service_.RunOwnWorkAsync()), 3);
    EXPECT_NE(service_.ranOn, std::this_thread::get_id()) << "database work runs on the pool";
    EXPECT_EQ(changes_, 0);
}

} // namespace
} // namespace tavlo::data
