/*
 * Exercises the parent screen that switches between a channel list and a TV guide with a segmented
 * control. Show registers the screen with a plain view controller as its guide, lets the
 * registry's factory build it and hosts the result. The tests then pick a segment or touch the
 * view model, and pump the main loop until the expected start or log entry appears. Starts are
 * counted in the list's view model and in guideStarts, which the fixture shares with the guide's
 * start operation.
 */
#include "app/channels/ChannelScreens.h"

#include "app/channels/tests/ChannelTestDoubles.h"
#include "app/channels/tests/ScreenHost.h"
#include "testing/Waiting.h"

#include <gtest/gtest.h>

namespace tavlo::channels {
namespace {

using testdoubles::LiveParentViewModel;
using testdoubles::ScopedChannelServices;
using Parent = LiveChannelsParentViewController<LiveParentViewModel>;
using List = LiveChannelsViewController<testdoubles::LiveListViewModel>;

// The guide's view model as the parent sees it: a start operation that counts.
struct GuideStarts {
    int count = 0;
    // Read when the start runs, not when the screen is built. The count goes up before the throw,
    // so a failing start is counted too.
    bool fail = false;
};

class LiveChannelsParentViewControllerTest : public ::testing::Test {
protected:
    std::shared_ptr<Parent> Show()
    {
        ui::ViewControllerRegistry registry;
        // This callback fills the fixture's guide member, which is null until the factory has run
        // inside Show.
        RegisterLiveChannels<LiveParentViewModel>(registry, [this](const auto&) {
            guide = std::make_shared<ui::ViewController>();
            // The start operation holds its own shared pointer to the counter, so it does not
            // reach back into the fixture when it runs.
            auto starts = guideStarts;
            return GuideChild{guide, [starts]() -> async::Task<void> {
                                  ++starts->count;
                                  if (starts->fail)
                                      throw std::runtime_error("guide start failed");
                                  co_return;
                              }};
        });
        auto screen = registry.find(typeid(LiveParentViewModel))->factory(viewModel);
        auto shown = std::dynamic_pointer_cast<Parent>(screen);
        host.emplace(screen, ui::Size{1180, 820});
        return shown;
    }
    // Relies on the list being the first child; a missing child or one of another type throws here
    // and fails the test.
    List& ListScreen(Parent& screen) { return dynamic_cast<List&>(*screen.children().at(0)); }
    // Runs the segment handler's work, which starts on the next turn of the main loop.
    void Drain(const std::function<bool()>& until)
    {
        // A fatal assertion leaves only this function, so after a timeout the test body still goes
        // on to its own expectations.
        ASSERT_TRUE(tavlo::testing::PumpMainUntil(until));
    }

    ScopedChannelServices scope;
    std::shared_ptr<LiveParentViewModel> viewModel = std::make_shared<LiveParentViewModel>();
    std::shared_ptr<GuideStarts> guideStarts = std::make_shared<GuideStarts>();
    std::shared_ptr<ui::ViewController> guide;
    // Declared last and so destroyed first: the host lets go of the screen while the view model
    // and the services still exist.
    std::optional<testdoubles::ScreenHost> host;
};

// Nothing is pumped here, so these are the values the screen has as soon as it is hosted.
TEST_F(LiveChannelsParentViewControllerTest, StartsOnTheListWithTheSegmentsInTheTitle)
{
    auto screen = Show();
    EXPECT_EQ(screen->title(), "News");
    EXPECT_EQ(screen->navigationItem().titleView().get(), &screen->SegmentControl());
    EXPECT_EQ(screen->navigationItem().largeTitleDisplayMode(), ui::LargeTitleDisplayMode::Never);
    EXPECT_EQ(screen->SegmentControl().titles(),
              (std::vector<std::string>{"Channels", "TV Guide"}));
    EXPECT_EQ(screen->SegmentControl().selectedSegmentIndex(), 0);
    EXPECT_FALSE(ListScreen(*screen).view().isHidden());
    EXPECT_TRUE(guide->view().isHidden());
}

TEST_F(LiveChannelsParentViewControllerTest, SwitchingSegmentsShowsAndStartsOnlyTheChosenChild)
{
    auto screen = Show();
    auto& control = screen->SegmentControl();
    control.setSelectedSegmentIndex(1);
    control.sendActions(ui::ControlEvent::ValueChanged);
    Drain([&] { return guideStarts->count == 1; });
    EXPECT_TRUE(ListScreen(*screen).view().isHidden());
    EXPECT_FALSE(guide->view().isHidden());
    // The list was on show from the beginning, yet its count is still zero: being the initial
    // segment does not start it.
    EXPECT_EQ(viewModel->list->starts, 0);

    control.setSelectedSegmentIndex(0);
    control.sendActions(ui::ControlEvent::ValueChanged);
    Drain([&] { return viewModel->list->starts == 1; });
    EXPECT_FALSE(ListScreen(*screen).view().isHidden());
    EXPECT_TRUE(guide->view().isHidden());
    // Returning to the list leaves the guide's count at 1, as a switch starts the child being
    // shown and not the one being hidden.
    EXPECT_EQ(guideStarts->count, 1);
    EXPECT_EQ(screen->navigationItem().title(), "Channels");
}

// The segment stays at 0 and no control event is sent, so the list's start can only come from the
// view model's change.
TEST_F(LiveChannelsParentViewControllerTest, AChangeOfTheWatchedMemberShowsTheSelectionAgain)
{
    auto screen = Show();
    viewModel->TouchSection();
    Drain([&] { return viewModel->list->starts == 1; });
    EXPECT_EQ(guideStarts->count, 0);
}

// The exception has to end up in the log and not escape the segment handler. The switch back to
// the list then proves that later selections are still handled.
TEST_F(LiveChannelsParentViewControllerTest, AFailingStartIsLoggedAndSwitchingGoesOn)
{
    guideStarts->fail = true;
    auto screen = Show();
    auto& control = screen->SegmentControl();
    control.setSelectedSegmentIndex(1);
    control.sendActions(ui::ControlEvent::ValueChanged);
    Drain([] { return ScopedChannelServices::Logs()->Contains("guide start failed"); });

    control.setSelectedSegmentIndex(0);
    control.sendActions(ui::ControlEvent::ValueChanged);
    Drain([&] { return viewModel->list->starts == 1; });
    EXPECT_FALSE(ListScreen(*screen).view().isHidden());
}

} // namespace
} // namespace tavlo::channels
