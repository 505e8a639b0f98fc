/*
 * Checks how the casting service picks a discoverer, keeps its list of renderers and connects the
 * engine to one of them, and then tries the real libVLC discovery by itself. In the service tests
 * discovery and mode are fakes, while the engine is a real one. A renderer is reported on a
 * separate thread and takes effect when `Settle` runs the main thread's queue; connecting and
 * disconnecting take effect at once. The fixture records the casting states and property names
 * announced by a service made with `MakeService`.
 */
#include "player/CastingService.h"

#include "platform/async/MainThread.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "platform/di/ServiceCollection.h"
#include "player/LibVlcRendererDiscovery.h"
#include "player/PlayerEngine.h"
#include "player/RendererItem.h"
#include "player/tests/PlayerTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <thread>

namespace tavlo::player {
namespace {

using namespace testing;

// Feeds renderers the way libVLC does: from a thread of its own.
class FakeDiscovery : public IRendererDiscovery {
public:
    // A service reads this while it is constructed, so a test that wants another list sets it
    // before making one.
    std::vector<RendererDiscovererDescription> Offered = {{"AVAHI_Renderer", "Avahi"},
                                                          {"microdns_renderer", "mDNS"}};
    std::vector<std::string> Started;
    Handlers Current;

    std::vector<RendererDiscovererDescription> ListDiscoverers(PlayerEngine&) override
    {
        return Offered;
    }
    // Keeps the handlers for the two methods below, which must not be called before a start has
    // supplied them.
    bool Start(PlayerEngine&, const std::string& name, Handlers handlers) override
    {
        Started.push_back(name);
        Current = std::move(handlers);
        return true;
    }
    void Stop() override {}

    // The join means the handler has returned before the caller goes on, so what is left to happen
    // is waiting in the main thread's queue.
    void AddFromDiscoveryThread(std::shared_ptr<RendererItem> item)
    {
        std::thread([&, item] { Current.ItemAdded(item); }).join();
    }
    void DeleteFromDiscoveryThread(std::shared_ptr<RendererItem> item)
    {
        std::thread([&, item] { Current.ItemDeleted(item); }).join();
    }
};

// Gives the answers in order and 0 once they run out; `Asked` counts those later calls too.
class ScriptedMode : public IDiscoveryModeProvider {
public:
    explicit ScriptedMode(std::deque<int> answers) : answers_(std::move(answers)) {}
    int Asked = 0;
    int GetDiscoveryMode() override
    {
        ++Asked;
        const int value = answers_.empty() ? 0 : answers_.front();
        if (!answers_.empty())
            answers_.pop_front();
        return value;
    }

private:
    std::deque<int> answers_;
};

bool EqualsIgnoringCaseForTest(std::string a, std::string b)
{
    for (auto* text : {&a, &b})
        for (auto& c : *text)
            c = char(std::tolower(static_cast<unsigned char>(c)));
    return a == b;
}

// Makes a new object on each call, so two renderers may share a name and still be different ones.
std::shared_ptr<RendererItem> Renderer(const std::string& name)
{
    return std::make_shared<RendererItem>(name, "chromecast", true, true);
}

class CastingServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine_ =
            std::make_shared<PlayerEngine>(std::make_shared<FixedOptions>(TestEngineOptions()),
                                           nullptr, nullptr, nullptr, FastSettings());
        di::ServiceCollection services;
        services.AddInstance<PlayerEngine>(engine_);
        provider_ = services.Build();
        discovery_ = std::make_shared<FakeDiscovery>();
    }

    // The default answer of 1 settles the choice of discoverer with a single question. The events
    // are subscribed after construction, so nothing announced by the constructor is recorded.
    std::unique_ptr<CastingService> MakeService(std::deque<int> modes = {1})
    {
        mode_ = std::make_shared<ScriptedMode>(std::move(modes));
        auto service = std::make_unique<CastingService>(
            logs_.CreateLogger("casting"), mode_, discovery_, CastingService::LookupIn(*provider_));
        stateEvents_ = service->CastingStateChanged.Subscribe(
            [this](bool casting) { states_.push_back(casting); });
        propertyEvents_ = service->PropertyChanged.Subscribe(
            [this](const std::string& name) { properties_.push_back(name); });
        return service;
    }

    void Settle() { async::MainThread::Instance().RunPending(); }

    std::shared_ptr<PlayerEngine> engine_;
    std::shared_ptr<di::ServiceProvider> provider_;
    std::shared_ptr<FakeDiscovery> discovery_;
    std::shared_ptr<ScriptedMode> mode_;
    base::RecordingLoggerFactory logs_;
    std::vector<bool> states_;
    std::vector<std::string> properties_;
    // Declared last and so destroyed first, before the lists their handlers write to.
    base::Subscription stateEvents_;
    base::Subscription propertyEvents_;
};

struct ModeCase {
    const char* name;
    std::deque<int> answers;
    const char* discoverer;
    int asked;
};

class CastingServiceModeTest : public CastingServiceTest,
                               public ::testing::WithParamInterface<ModeCase> {};

TEST_P(CastingServiceModeTest, ChoosesTheDiscovererFromTheMode)
{
    // No call to `StartDiscovery` is needed: constructing the service starts it.
    const auto service = MakeService(GetParam().answers);
    ASSERT_EQ(discovery_->Started.size(), 1u);
    // The offered name differs in case from ours and is the one passed on.
    EXPECT_TRUE(EqualsIgnoringCaseForTest(discovery_->Started[0], GetParam().discoverer));
    EXPECT_EQ(mode_->Asked, GetParam().asked);
}

// A first answer of 1 selects name A without a second question. In the other cases the mode is
// read again and the second answer counts: {0, 3} selects A, {0, 0} selects B. 2, 4 and -1 also
// lead to B.
INSTANTIATE_TEST_SUITE_P(
    Modes, CastingServiceModeTest,
    ::testing::Values(ModeCase{"one", {1}, CastingService::kCastDiscovererNameA, 1},
                      ModeCase{"three", {3, 3}, CastingService::kCastDiscovererNameA, 2},
                      ModeCase{"zero", {0, 0}, CastingService::kCastDiscovererNameB, 2},
                      ModeCase{"two", {2, 2}, CastingService::kCastDiscovererNameB, 2},
                      ModeCase{"four", {4, 4}, CastingService::kCastDiscovererNameB, 2},
                      ModeCase{"negative", {-1, -1}, CastingService::kCastDiscovererNameB, 2},
                      ModeCase{
                          "second_answer_three", {0, 3}, CastingService::kCastDiscovererNameA, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CastingServiceTest, DoesNotDiscoverWithoutEngineOrOfferedDiscoverer)
{
    {
        CastingService service(logs_.CreateLogger("casting"),
                               std::make_shared<ScriptedMode>(std::deque<int>{1}), discovery_,
                               [] { return std::shared_ptr<PlayerEngine>(); });
        EXPECT_FALSE(service.StartDiscovery());
    }
    // Now the engine is there but neither known discoverer is offered; the list of started names
    // stays empty across both services.
    discovery_->Offered = {{"sap", "SAP"}};
    const auto service = MakeService();
    EXPECT_FALSE(service->StartDiscovery());
    EXPECT_TRUE(discovery_->Started.empty());
}

TEST_F(CastingServiceTest, RendererChangesReachListenersOnTheMainThread)
{
    const auto service = MakeService();
    int changes = 0;
    auto subscription = service->RendererNamesChanged.Subscribe([&] {
        EXPECT_TRUE(async::MainThread::Instance().IsCurrent());
        ++changes;
    });
    const auto first = Renderer("Living room");
    const auto twin = Renderer("Living room");
    discovery_->AddFromDiscoveryThread(first);
    discovery_->AddFromDiscoveryThread(twin);
    discovery_->AddFromDiscoveryThread(Renderer("Kitchen"));
    EXPECT_TRUE(service->RendererNames().empty()) << "nothing changes off the main thread";

    Settle();
    EXPECT_EQ(service->RendererNames(), (std::vector<std::string>{"Living room", "Kitchen"}));
    // Three renderers but two notices: the second "Living room" adds no new name.
    EXPECT_EQ(changes, 2);

    // Removing one of two same-named renderers removes the name all the same.
    discovery_->DeleteFromDiscoveryThread(twin);
    Settle();
    EXPECT_EQ(service->RendererNames(), std::vector<std::string>{"Kitchen"});
    EXPECT_TRUE(logs_.Contains("Living room"));
}

TEST_F(CastingServiceTest, ConnectCastsOnceAndIgnoresUnknownOrSecondRenderers)
{
    const auto service = MakeService();
    const auto kitchen = Renderer("Kitchen");
    discovery_->AddFromDiscoveryThread(kitchen);
    discovery_->AddFromDiscoveryThread(Renderer("Hall"));
    Settle();

    // An unknown name is logged and changes nothing, not even an announcement of `false`.
    service->Connect("Attic");
    EXPECT_FALSE(service->IsCasting());
    EXPECT_TRUE(states_.empty());
    EXPECT_TRUE(logs_.Contains("Attic"));

    service->Connect("Kitchen");
    EXPECT_TRUE(service->IsCasting());
    EXPECT_EQ(service->SelectedRendererName(), "Kitchen");
    EXPECT_EQ(engine_->CurrentRenderer(), kitchen);
    EXPECT_EQ(states_, std::vector<bool>{true});
    EXPECT_EQ(properties_, (std::vector<std::string>{"IsCasting", "SelectedRendererName"}));

    // Hall is a known renderer, so it is refused because a cast is already running; changing over
    // takes a `Disconnect` first. Connecting to the current one again announces nothing.
    service->Connect("Hall");
    service->Connect("Kitchen");
    EXPECT_EQ(engine_->CurrentRenderer(), kitchen);
    EXPECT_EQ(states_, std::vector<bool>{true});

    service->Disconnect();
    EXPECT_FALSE(service->IsCasting());
    EXPECT_FALSE(service->SelectedRendererName().has_value());
    EXPECT_EQ(engine_->CurrentRenderer(), nullptr);
    EXPECT_EQ(states_, (std::vector<bool>{true, false}));

    service->Disconnect();
    EXPECT_EQ(states_, (std::vector<bool>{true, false})) << "not casting: nothing to do";
}

// Losing the renderer ends like a `Disconnect`: the engine's renderer is cleared and `false` is
// announced, after the removal has run on the main thread.
TEST_F(CastingServiceTest, LosingTheSelectedRendererDisconnects)
{
    const auto service = MakeService();
    const auto kitchen = Renderer("Kitchen");
    discovery_->AddFromDiscoveryThread(kitchen);
    Settle();
    service->Connect("Kitchen");
    ASSERT_TRUE(service->IsCasting());

    discovery_->DeleteFromDiscoveryThread(kitchen);
    EXPECT_TRUE(service->IsCasting()) << "the removal waits for the main thread";
    Settle();

    EXPECT_FALSE(service->IsCasting());
    EXPECT_FALSE(service->SelectedRendererName().has_value());
    EXPECT_EQ(engine_->CurrentRenderer(), nullptr);
    EXPECT_EQ(states_, (std::vector<bool>{true, false}));
    EXPECT_TRUE(service->RendererNames().empty());
}

TEST_F(CastingServiceTest, ConnectWithoutEngineReportsNotCasting)
{
    // The lookup captures this pointer by reference, so the engine can be taken away after
    // construction, once discovery has started. It is declared before the service to outlive it,
    // and `engine_` keeps the engine itself alive.
    std::shared_ptr<PlayerEngine> registered = engine_;
    mode_ = std::make_shared<ScriptedMode>(std::deque<int>{1});
    CastingService service(logs_.CreateLogger("casting"), mode_, discovery_,
                           [&registered] { return registered; });
    std::vector<bool> states;
    auto subscription = service.CastingStateChanged.Subscribe([&](bool s) { states.push_back(s); });
    discovery_->AddFromDiscoveryThread(Renderer("Kitchen"));
    Settle();

    registered.reset();
    // Kitchen is known, so the missing engine is what stops the cast; the failure is announced as
    // `false`, unlike that of an unknown name.
    service.Connect("Kitchen");
    EXPECT_FALSE(service.IsCasting());
    EXPECT_EQ(states, std::vector<bool>{false});
}

TEST_F(CastingServiceTest, WorkPostedAfterTheServiceWentAwayIsDropped)
{
    auto service = MakeService();
    discovery_->AddFromDiscoveryThread(Renderer("Kitchen"));
    // The addition is already queued when the service goes, so `Settle` runs it with no service
    // left to receive it.
    service.reset();
    EXPECT_NO_FATAL_FAILURE(Settle());
}

TEST(LibVlcRendererDiscoveryTest, ListsTheInstalledDiscoverersAndStartsOne)
{
    PlayerEngine engine(std::make_shared<FixedOptions>(TestEngineOptions()), nullptr, nullptr,
                        nullptr, FastSettings());
    LibVlcRendererDiscovery discovery;
    const auto offered = discovery.ListDiscoverers(engine);
    std::vector<std::string> names;
    for (const auto& description : offered)
        names.push_back(description.Name);
    // This looks for the exact spelling, against the discoverers of the libVLC installation the
    // test runs on.
    EXPECT_NE(std::find(names.begin(), names.end(), CastingService::kCastDiscovererNameA),
              names.end())
        << ::testing::PrintToString(names);
    // No handler is needed as nothing starts, and stopping afterwards is allowed with no
    // discoverer running.
    EXPECT_FALSE(discovery.Start(engine, "no_such_discoverer", {}));
    EXPECT_FALSE(discovery.IsRunning());
    discovery.Stop();
}

// The mDNS discoverer runs where the machine has an mDNS daemon and fails to start where it has
// none; either way stopping leaves nothing running and nothing calling back, again and again,
// and a discoverer stopped after the engine went away still finds its libVLC instance.
TEST(LibVlcRendererDiscoveryTest, StartsAndStopsCleanlyAlsoAfterTheEngineWentAway)
{
    auto engine =
        std::make_shared<PlayerEngine>(std::make_shared<FixedOptions>(TestEngineOptions()), nullptr,
                                       nullptr, nullptr, FastSettings());
    LibVlcRendererDiscovery discovery;
    // Atomic because libVLC may call the handlers from a thread of its own.
    std::atomic<int> callsAfterStop = 0;
    std::atomic<bool> stopped = false;
    IRendererDiscovery::Handlers handlers;
    handlers.ItemAdded = [&](std::shared_ptr<RendererItem>) {
        if (stopped)
            ++callsAfterStop;
    };
    handlers.ItemDeleted = handlers.ItemAdded;
    for (int round = 0; round < 2; ++round) {
        // Calls during a running round are expected, so the flag is lowered before each start and
        // raised once `Stop` has returned.
        stopped = false;
        const bool started =
            discovery.Start(*engine, CastingService::kCastDiscovererNameA, handlers);
        EXPECT_EQ(discovery.IsRunning(), started);
        discovery.Stop();
        stopped = true;
        EXPECT_FALSE(discovery.IsRunning());
    }
    // Checked before the last start, because `stopped` stays true from here on and calls during
    // that run would be counted.
    EXPECT_EQ(callsAfterStop, 0);

    const bool started = discovery.Start(*engine, CastingService::kCastDiscovererNameA, handlers);
    engine.reset();
    EXPECT_EQ(discovery.IsRunning(), started);
    discovery.Stop();
    EXPECT_FALSE(discovery.IsRunning());
}

} // namespace
} // namespace tavlo::player
