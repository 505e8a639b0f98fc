/*
 * Tests the channel list screen in a phone-sized host: rows, taps, swipe actions, the refresh
 * control, the navigation item and calendar requests. Show installs the services, fills the view
 * model with two channels, then builds and hosts the screen. The tests act on the screen or on the
 * view model and read the outcome from the controls or from the commands' Executed lists. Two
 * fixtures extend the base one, one to run the swipe cases as parameters and one to supply
 * calendar services whose lookup can be made to throw.
 */
#include "app/channels/live/LiveChannelsViewController.h"

#include "app/channels/tests/ChannelTestDoubles.h"
#include "app/channels/tests/ScreenHost.h"
#include "core/models/ChannelModelFields.h"
#include "core/models/ProgrammeModelFields.h"
#include "platform/device/calendar/EventStore.h"
#include "platform/ui/calendar/EventEditViewController.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "testing/TempDir.h"
#include "testing/Waiting.h"

#include <gtest/gtest.h>

namespace tavlo::channels {
namespace {

using testdoubles::ChannelItem;
using testdoubles::LiveListViewModel;
using testdoubles::ScopedChannelServices;
using LiveScreen = LiveChannelsViewController<LiveListViewModel>;

class LiveChannelsViewControllerTest : public ::testing::Test {
protected:
    // Call this once in a test: it appends to the view model's items, so a second call would leave
    // four rows where the tests count two.
    std::shared_ptr<LiveScreen>
    Show(ChannelScreenServices services = ScopedChannelServices::Defaults())
    {
        // The services go in before the screen is built, so that the screen finds them from its
        // construction on.
        scope_.emplace(std::move(services));
        viewModel->sectionTitle = "News";
        viewModel->Items().Add(std::make_shared<ChannelItem>(testdoubles::Named("Channel One")));
        viewModel->Items().Add(std::make_shared<ChannelItem>(testdoubles::Named("Channel Two")));
        auto screen = std::make_shared<LiveScreen>(viewModel);
        host_.emplace(screen, ui::Size{390, 844}, ui::UserInterfaceIdiom::Phone);
        return screen;
    }

    // Exists before Show is called, which lets a test set what the commands allow before the
    // screen is made.
    std::shared_ptr<LiveListViewModel> viewModel = std::make_shared<LiveListViewModel>();

private:
    // Optional because both are made only in Show. In reverse order of declaration the host is
    // destroyed first, then the services, then the view model.
    std::optional<ScopedChannelServices> scope_;
    std::optional<testdoubles::ScreenHost> host_;
};

TEST_F(LiveChannelsViewControllerTest, ShowsOneRowPerChannelUnderTheSectionTitle)
{
    auto screen = Show();
    EXPECT_EQ(screen->title(), "News");
    ASSERT_EQ(screen->TableView().numberOfRowsInSection(0), 2);
    // The index path is section first, then row, so {0, 1} is the second channel.
    auto* row = dynamic_cast<LiveChannelTableViewCell*>(screen->TableView().cellForRow({0, 1}));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->ChannelTitleLabel().text(), "Channel Two");
}

TEST_F(LiveChannelsViewControllerTest, TappingARowOpensItsChannelAndDeselectsIt)
{
    auto screen = Show();
    screen->TableView().userSelectRow({0, 1});
    ASSERT_EQ(viewModel->open->Executed.size(), 1u);
    // The cast needs the exact type the screen put into the std::any and throws for any other.
    // Comparing the pointers shows that the command got the item itself, not an equal copy.
    EXPECT_EQ(std::any_cast<std::shared_ptr<ChannelItem>>(viewModel->open->Executed[0]),
              viewModel->Items()[1]);
    EXPECT_TRUE(screen->TableView().indexPathsForSelectedRows().empty());
}

// What the two commands allow, and the action titles expected for it. The whole vector is
// compared, so order and number count as well: "Delete" comes before "More".
struct SwipeCase {
    const char* name;
    bool removeAllowed;
    bool optionsAllowed;
    std::vector<std::string> titles;
};

// The base fixture is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class LiveChannelsSwipeTest : public LiveChannelsViewControllerTest,
                              public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(LiveChannelsSwipeTest, OffersTheActionsWhoseCommandsCanRun)
{
    const auto& c = GetParam();
    // Capturing by reference works because GetParam refers to a value that gtest keeps for longer
    // than the test body.
    viewModel->remove->Allows = [&](const std::any&) { return c.removeAllowed; };
    viewModel->options->Allows = [&](const std::any&) { return c.optionsAllowed; };
    auto screen = Show();
    std::vector<std::string> titles;
    // Asks the table source directly, so no swipe gesture has to be simulated.
    for (const auto& action : screen->TableSource()->SwipeActions({0, 0}))
        titles.push_back(action->title());
    EXPECT_EQ(titles, c.titles);
}

INSTANTIATE_TEST_SUITE_P(Actions, LiveChannelsSwipeTest,
                         ::testing::Values(SwipeCase{"Both", true, true, {"Delete", "More"}},
                                           SwipeCase{"OnlyTheSecond", false, true, {"More"}},
                                           SwipeCase{"OnlyTheFirst", true, false, {"Delete"}},
                                           SwipeCase{"None", false, false, {}}),
                         [](const ::testing::TestParamInfo<SwipeCase>& info) {
                             return std::string(info.param.name);
                         });

// Sets no Allows, so both actions are expected. Index 0 must run the remove command and index 1
// the options command, each exactly once.
TEST_F(LiveChannelsViewControllerTest, SwipeActionsRunTheirCommandsWithTheRowsChannel)
{
    auto screen = Show();
    auto actions = screen->TableSource()->SwipeActions({0, 1});
    ASSERT_EQ(actions.size(), 2u);
    actions[0]->perform(screen->TableView(), [](bool) {});
    actions[1]->perform(screen->TableView(), [](bool) {});
    ASSERT_EQ(viewModel->remove->Executed.size(), 1u);
    ASSERT_EQ(viewModel->options->Executed.size(), 1u);
    EXPECT_EQ(std::any_cast<std::shared_ptr<ChannelItem>>(viewModel->options->Executed[0]),
              viewModel->Items()[1]);
}

// State 1 starts the refreshing and state 2 ends it, and the title changes along with it each
// time.
TEST_F(LiveChannelsViewControllerTest, RefreshControlFollowsTheLoadingState)
{
    auto screen = Show();
    auto& refresh = screen->RefreshControl();
    EXPECT_FALSE(refresh.isRefreshing());
    EXPECT_EQ(refresh.TitleText(), "Pull to refresh");

    viewModel->SetLoadingState(1);
    EXPECT_TRUE(refresh.isRefreshing());
    EXPECT_EQ(refresh.TitleText(), "Updating…");

    viewModel->SetLoadingState(2);
    EXPECT_FALSE(refresh.isRefreshing());
    EXPECT_EQ(refresh.TitleText(), "Pull to refresh");

    // The unknown state is tried from the refreshing state on purpose: from rest, a screen that
    // wrongly treated 3 as finished would look the same as one that ignored it.
    viewModel->SetLoadingState(1);
    viewModel->SetLoadingState(3);
    EXPECT_TRUE(refresh.isRefreshing()) << "an unknown state leaves the control as it was";
    EXPECT_EQ(refresh.TitleText(), "Updating…");
    // Without a palette the title is black.
    EXPECT_EQ(refresh.TitleColor(), ui::Color::black());
}

TEST_F(LiveChannelsViewControllerTest, PullingToRefreshRunsTheRefreshCommand)
{
    auto screen = Show();
    screen->RefreshControl().refreshByUser();
    EXPECT_EQ(viewModel->refresh->Executed.size(), 1u);
}

// The parent starts out with a button, so the empty list at the end shows that it was removed. The
// screen has to be a child of the parent before ConfigureNavigationItem, because the item being
// changed is the parent's.
TEST_F(LiveChannelsViewControllerTest, ConfiguringTheNavigationItemClearsTheParentsRightButton)
{
    auto parent = std::make_shared<ui::ViewController>();
    auto screen = Show();
    parent->navigationItem().setRightBarButtonItem(
        std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::Refresh, nullptr));
    parent->addChildViewController(screen);
    screen->ConfigureNavigationItem();
    EXPECT_TRUE(parent->navigationItem().rightBarButtonItems().empty());
    EXPECT_EQ(parent->navigationItem().title(), "Channels");
}

class LiveChannelsCalendarTest : public LiveChannelsViewControllerTest {
protected:
    // Builds the default services plus an event store in the temporary folder and a lookup that
    // makes its event from the models alone. The lookup captures the fixture and so must not be
    // called after the test has ended.
    ChannelScreenServices CalendarServices()
    {
        auto services = ScopedChannelServices::Defaults();
        services.Calendar = std::make_shared<device::EventStore>(folder / "calendar.ics");
        services.FindOrCreateCalendarEvent =
            [this](const models::ChannelModel& channel, const models::ProgrammeModel& programme,
                   const device::EventStore&) -> std::optional<device::CalendarEvent> {
            // The flag is read at each call, so a test has to set it before the request is
            // handled, not necessarily before Show.
            if (failLookup)
                throw std::runtime_error("calendar lookup failed");
            device::CalendarEvent event;
            // For the models made in Request this gives "Morning News on Channel One"; a missing
            // name becomes an empty string.
            event.title = models::ProgrammeTitle(programme).value_or("") + " on " +
                          models::Name(channel).value_or("");
            event.startDate = programme.Start;
            event.endDate = programme.Stop;
            return event;
        };
        return services;
    }
    // Raises the view model's event for a programme from 08:00 to 09:00 UTC. Both tests call Show
    // first, so that a screen is there to respond, and pump the main loop afterwards, because the
    // outcome need not be there when Raise returns.
    void Request()
    {
        auto channel = std::make_shared<models::ChannelModel>();
        models::Name(*channel) = "Channel One";
        auto programme = std::make_shared<models::ProgrammeModel>();
        models::ProgrammeTitle(*programme) = "Morning News";
        programme->Start = base::DateTime(2026, 12, 17, 8, 0, 0, base::DateTimeKind::Utc);
        programme->Stop = base::DateTime(2026, 12, 17, 9, 0, 0, base::DateTimeKind::Utc);
        viewModel->AddToCalendarRequested.Raise(nullptr, {channel, programme});
    }

    tavlo::testing::TempDir folder;
    bool failLookup = false;
};

TEST_F(LiveChannelsCalendarTest, OpensTheEventEditorOnTheProgrammesEvent)
{
    auto screen = Show(CalendarServices());
    Request();
    // The editor goes over the top of the window's presentation chain: the navigation stack.
    auto* stack = screen->navigationController();
    ASSERT_TRUE(tavlo::testing::PumpMainUntil([&] { return stack->presentedViewController(); }));
    // The cast gives null if something other than the event editor was presented, and the
    // assertion below stops the test before it is used.
    auto* editor = dynamic_cast<ui::EventEditViewController*>(stack->presentedViewController());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->event().title, "Morning News on Channel One");
}

// The lookup throws while the request is being handled. Afterwards no editor may be on show and
// both rows must still be there.
TEST_F(LiveChannelsCalendarTest, AFailingHandlerIsLoggedAndTheScreenGoesOn)
{
    failLookup = true;
    auto screen = Show(CalendarServices());
    Request();
    // Waiting for the log entry comes first: without it, the check for no presented controller
    // could pass merely because the handler had not run yet.
    ASSERT_TRUE(tavlo::testing::PumpMainUntil(
        [] { return ScopedChannelServices::Logs()->Contains("calendar lookup failed"); }));
    EXPECT_EQ(screen->navigationController()->presentedViewController(), nullptr);
    EXPECT_EQ(screen->TableView().numberOfRowsInSection(0), 2);
}

} // namespace
} // namespace tavlo::channels
