#include "core/viewmodels/lists/ListEngine.h"
#include "platform/async/MainThread.h"
#include "platform/async/SyncWait.h"
#include "platform/base/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tavlo::viewmodels {
namespace {

using Engine = ListEngine<std::string>;

class ChangeSource : public IRecordService {
public:
    base::Subscription SubscribeChanged(std::function<void()> handler) override
    {
        auto forward = [handler = std::move(handler)] { handler(); };
        return changed_.Subscribe(std::move(forward));
    }
    async::Task<void> RemoveAsync(base::Guid, async::CancellationToken, bool) override
    {
        co_return;
    }
    void RaiseChanged() { changed_.Raise(); }
    std::size_t Subscribers() const { return changed_.SubscriberCount(); }

private:
    base::Event<> changed_;
};

struct Owner : std::enable_shared_from_this<Owner> {
    int Changes = 0;
    void OnChanged() { ++Changes; }
};

async::Task<std::vector<std::string>> Fetch(std::vector<std::string> entries)
{
    co_return entries;
}

std::vector<std::string> Contents(const Engine& engine)
{
    std::vector<std::string> contents;
    for (const auto& entry : engine.Items())
        contents.push_back(entry);
    return contents;
}

void RunPosted()
{
    async::MainThread::Instance().RunPending();
}

TEST(ListEngineTest, ALoadOvertakenByALaterOnePublishesNothing)
{
    Engine engine;
    const auto older = engine.BeginLoad();
    const auto newer = engine.BeginLoad();
    EXPECT_FALSE(engine.Publish(older, Engine::OnPublish::Append, {"stale"}));
    EXPECT_TRUE(engine.Publish(newer, Engine::OnPublish::Append, {"fresh"}));
    EXPECT_EQ(Contents(engine), std::vector<std::string>{"fresh"});

    const auto running = engine.BeginLoad();
    engine.InvalidateLoads();
    EXPECT_FALSE(engine.Publish(running, Engine::OnPublish::Append, {"rebuilt meanwhile"}));
    EXPECT_EQ(Contents(engine), std::vector<std::string>{"fresh"});
}

TEST(ListEngineTest, LoadsKeepEmptyOrReplaceTheListAsAsked)
{
    struct Case {
        Engine::AtStart atStart;
        Engine::OnPublish onPublish;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {Engine::AtStart::KeepItems, Engine::OnPublish::Append, {"old", "new"}},
        {Engine::AtStart::EmptyList, Engine::OnPublish::Append, {"new"}},
        {Engine::AtStart::KeepItems, Engine::OnPublish::ReplaceAll, {"new"}},
    };
    for (const auto& c : cases) {
        Engine engine;
        engine.Items().Add("old");
        const bool published =
            async::SyncWait(engine.LoadAsync(c.atStart, c.onPublish, Fetch({"new"})));
        EXPECT_TRUE(published);
        EXPECT_EQ(Contents(engine), c.expected);
        EXPECT_TRUE(engine.HasItems());
    }
}

TEST(ListEngineTest, AttachesOnceAndStopsAfterOneDetach)
{
    ChangeSource source;
    auto owner = std::make_shared<Owner>();
    Engine engine;
    engine.AttachOnce(source, *owner, &Owner::OnChanged);
    engine.AttachOnce(source, *owner, &Owner::OnChanged);
    EXPECT_TRUE(engine.IsAttached());
    EXPECT_EQ(source.Subscribers(), 1u);

    source.RaiseChanged();
    RunPosted();
    EXPECT_EQ(owner->Changes, 1);

    engine.Detach();
    EXPECT_FALSE(engine.IsAttached());
    source.RaiseChanged();
    RunPosted();
    EXPECT_EQ(owner->Changes, 1);
}

TEST(ListEngineTest, AChangeAfterTheOwnerWentReachesNoOne)
{
    ChangeSource source;
    auto owner = std::make_shared<Owner>();
    Engine engine;
    engine.AttachOnce(source, *owner, &Owner::OnChanged);
    std::weak_ptr<Owner> gone = owner;
    source.RaiseChanged();
    owner.reset();
    RunPosted();
    EXPECT_TRUE(gone.expired());
}

} // namespace
} // namespace tavlo::viewmodels
