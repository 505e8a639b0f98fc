/*
 * Runs the whole guide screen over a seeded database and checks that grid, ruler, channel column
 * and present-time line stay in step. FilledScreenAt sets the guide's clock, seeds the channels,
 * then opens and shows the screen, in that order, because the first fill scrolls to the present of
 * that moment. Two clocks are in play: clock_ tells the guide what time it is, while uiClock_
 * drives animations and the one-second timer, and Settle moves just the latter. Tests then scroll,
 * pick, refresh or resize and compare positions in points.
 */
#include "app/channels/guide/EPGGridViewController.h"
#include "GuideScreenFixture.h"
#include "app/channels/guide/EPGGridTableViewSource.h"
#include "app/channels/guide/EPGGridViewCell.h"
#include "app/channels/guide/EPGGridViewLayout.h"
#include "app/channels/guide/EPGGridViewSource.h"
#include "app/channels/guide/EPGTimeIndicatorView.h"

#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/TableView.h"
#include "ui/kit/lists/ListStateHelpers.h"

#include <gtest/gtest.h>

namespace tavlo::channels {
namespace {

// A grid area 800 points wide: the window holds the 60-point channel column and its one-point gap.
constexpr ui::Size kWindow{861, 600};

class EPGGridViewControllerTest : public testing::GuideScreenTest {
protected:
    // Without a device-kind service the guide measures 3 points a minute and 60 points a row. The
    // numbers below rest on that: 12:00 is 720 minutes, so x 2160, and a whole day is 4320 wide.
    void SetUp() override { testing::UseDeviceKind(std::nullopt); }

    // A filled guide shown at `hour`:`minute`, settled after its first fill.
    std::shared_ptr<EPGGridViewController> FilledScreenAt(int hour, int minute)
    {
        clock_->Set(LocalToday(hour, minute));
        SeedChannels(kGroup, 12, 24);
        auto screen = ShowScreen(OpenGuide(), kWindow);
        Settle(1);
        return screen;
    }

    static double IndicatorX(EPGGridViewController& screen)
    {
        // The line is placed in the visible grid area, not in the day: content x 2160 at scroll
        // offset 1760 gives 400.
        return screen.TimeIndicator().frame().origin.x;
    }
};

TEST_F(EPGGridViewControllerTest, ScrollToNowCentresThePresentWithinTheDay)
{
    // At 12:00 the line is at 2160 and half the 800-point area is 400, so the offset is 1760. At
    // 0:05 the line is at 15; centring would need -385, which is held at 0.
    struct Case {
        int hour, minute;
        double offset;
        double line;
    };
    // 23:50 would centre at 3890, past the last offset 4320 - 800 = 3520 that the ruler can take.
    for (const auto& c : {Case{12, 0, 1760, 2160}, Case{0, 5, 0, 15}, Case{23, 50, 3520, 4290}}) {
        SCOPED_TRACE(c.hour);
        auto screen = FilledScreenAt(c.hour, c.minute);
        EXPECT_DOUBLE_EQ(screen->GridArea().bounds().size.width, 800);
        EXPECT_DOUBLE_EQ(screen->NowOffset(), c.line);
        EXPECT_DOUBLE_EQ(screen->Grid().contentOffset().x, c.offset);
        EXPECT_DOUBLE_EQ(screen->RulerScroller().contentOffset().x, c.offset);
        EXPECT_DOUBLE_EQ(IndicatorX(*screen), c.line - c.offset);
        EXPECT_FALSE(screen->TimeIndicator().isHidden());
        // The host was built on a reference to the window, so it goes first. ShowScreen assigns
        // the new window before the new host and would otherwise release the old window under the
        // old host.
        screen.reset();
        host_.reset();
        window_.reset();
    }
}

TEST_F(EPGGridViewControllerTest, ColumnAndRulerFollowTheGridEachOnItsOwnAxis)
{
    auto screen = FilledScreenAt(12, 0);
    auto& grid = screen->Grid();
    const double startY = grid.contentOffset().y;
    // At rest the grid is scrolled to minus the ruler's height, which leaves the first row just
    // below the ruler.
    EXPECT_DOUBLE_EQ(startY, -EPGGridViewController::kRulerHeight);

    // A purely vertical move: the column must follow, and the ruler must keep the 1760 it got from
    // centring on 12:00.
    grid.setContentOffset({grid.contentOffset().x, startY + 300});
    EXPECT_DOUBLE_EQ(screen->ChannelColumn().contentOffset().y, startY + 300);
    EXPECT_DOUBLE_EQ(screen->RulerScroller().contentOffset().x, 1760);

    // A purely horizontal move: now the ruler follows and the column stays where the vertical move
    // left it.
    grid.setContentOffset({1000, startY + 300});
    EXPECT_DOUBLE_EQ(screen->RulerScroller().contentOffset().x, 1000);
    EXPECT_DOUBLE_EQ(screen->ChannelColumn().contentOffset().x, 0);
    EXPECT_DOUBLE_EQ(screen->ChannelColumn().contentOffset().y, startY + 300);
    // The result, 1160, lies beyond the 800 points of the area: the line moves out of sight with
    // its time and is not held at the edge.
    EXPECT_DOUBLE_EQ(IndicatorX(*screen), 2160 - 1000);

    // The wheel scrolls the grid as a user would; both followers keep in step.
    grid.scrollWheel(-120, 80);
    Settle(0.5);
    EXPECT_DOUBLE_EQ(screen->RulerScroller().contentOffset().x, grid.contentOffset().x);
    EXPECT_DOUBLE_EQ(screen->ChannelColumn().contentOffset().y, grid.contentOffset().y);
    // The two equalities above would also hold if the wheel had moved nothing, so this makes sure
    // that it did.
    EXPECT_NE(grid.contentOffset().x, 1000);
}

TEST_F(EPGGridViewControllerTest, OnlyTheVisibleProgrammesHaveCells)
{
    auto screen = FilledScreenAt(12, 0);
    // 800 x 600 with a margin shows four to five hours of about ten rows, not 12 x 24 cells.
    const auto cells = screen->Grid().visibleCells().size();
    // The limits are loose on purpose, as the margin is not fixed here: about 5 hours by 10 rows
    // makes 50 cells, far from the 288 of the full guide.
    EXPECT_GT(cells, 20u);
    EXPECT_LT(cells, 120u);
    for (auto* cell : screen->Grid().visibleCells()) {
        auto* programme = dynamic_cast<EPGGridViewCell*>(cell);
        ASSERT_NE(programme, nullptr);
        ASSERT_TRUE(programme->Item());
        EXPECT_FALSE(programme->TitleLabel().text().empty());
    }
}

TEST_F(EPGGridViewControllerTest, TheLineMovesWithTheClockOncePerSecondWhileVisible)
{
    auto screen = FilledScreenAt(12, 0);
    EXPECT_TRUE(screen->IsTimerRunning());
    // This moves the guide's time but not the toolkit's, so no timer tick is due yet and the line
    // still stands at 2160 - 1760 = 400.
    clock_->Advance(base::TimeSpan::FromMinutes(10));
    EXPECT_DOUBLE_EQ(IndicatorX(*screen), 400);
    // Slightly more than a second, so that a tick falls due. Ten minutes are 30 points, hence 430;
    // the grid itself does not scroll along.
    Settle(1.05);
    EXPECT_DOUBLE_EQ(IndicatorX(*screen), 430);
    EXPECT_DOUBLE_EQ(screen->TimeIndicator().frame().size.width, EPGTimeIndicatorView::kWidth);
    EXPECT_DOUBLE_EQ(screen->TimeIndicator().frame().size.height,
                     screen->GridArea().bounds().size.height);

    screen->viewWillDisappear(false);
    EXPECT_FALSE(screen->IsTimerRunning());
    clock_->Advance(base::TimeSpan::FromMinutes(10));
    // Long enough for two ticks. Had the timer survived the disappearing, the line would now be at
    // 460.
    Settle(2);
    EXPECT_DOUBLE_EQ(IndicatorX(*screen), 430);
    // Disappearing again with the timer already stopped must be harmless.
    screen->viewWillDisappear(false);
}

TEST_F(EPGGridViewControllerTest, AnEmptyGuideHidesColumnAndLineAndAnEmptiedOneStartsOver)
{
    clock_->Set(LocalToday(12, 0));
    // No channels are seeded for this group, so the screen opens without any row.
    auto screen = ShowScreen(OpenGuide(kOtherGroup), kWindow);
    Settle(1);
    EXPECT_TRUE(screen->ChannelColumn().isHidden());
    EXPECT_TRUE(screen->TimeIndicator().isHidden());
    EXPECT_DOUBLE_EQ(screen->ColumnWidth(), 0);
    EXPECT_TRUE(kit::ListStateHelpers::IsShowingEmptyState(screen->Grid()));
    // The message belongs to the grid alone; the column beside it is merely hidden.
    EXPECT_FALSE(kit::ListStateHelpers::IsShowingEmptyState(screen->ChannelColumn()));

    SeedChannels(kGroup, 4, 24);
    // The same view model is pointed at a filled group and loaded again, so the screen has to
    // react to a change of rows and not to being opened.
    auto vm = screen->ViewModel();
    vm->Prepare(viewmodels::ScreenParameter(kGroup));
    Wait(vm->LoadAsync());
    Settle(1);
    EXPECT_FALSE(screen->ChannelColumn().isHidden());
    EXPECT_DOUBLE_EQ(screen->ColumnWidth(), 60);
    EXPECT_EQ(screen->Layout().ContentSize(), (ui::Size{4320, 240}));
    // The first rows after an empty guide count as a first fill, so the grid centres on the
    // present again.
    EXPECT_DOUBLE_EQ(screen->Grid().contentOffset().x, 1760);
    EXPECT_FALSE(kit::ListStateHelpers::IsShowingEmptyState(screen->Grid()));

    vm->Prepare(viewmodels::ScreenParameter(kOtherGroup));
    Wait(vm->LoadAsync());
    Settle(1);
    EXPECT_TRUE(screen->ChannelColumn().isHidden());
    EXPECT_TRUE(screen->TimeIndicator().isHidden());
    // The width keeps the value of the last fill; hiding is what takes the column away. Before the
    // first fill it was 0.
    EXPECT_DOUBLE_EQ(screen->ColumnWidth(), 60);
    EXPECT_EQ(screen->Layout().ContentSize(), (ui::Size{0, 0}));
    // The ruler has to give up its size as well, or it could still be scrolled over a day without
    // programmes.
    EXPECT_EQ(screen->RulerScroller().contentSize(), (ui::Size{0, 0}));
    EXPECT_DOUBLE_EQ(screen->Grid().contentOffset().x, 0);
}

TEST_F(EPGGridViewControllerTest, TheRefreshButtonGoesOnTheParentsItemAndTheSearchBarGoes)
{
    clock_->Set(LocalToday(12, 0));
    SeedChannels(kGroup, 3, 24);
    auto vm = OpenGuide();
    auto alone = std::make_shared<EPGGridViewController>(vm, GuideScreenServices(clock_));
    // The view is loaded before the navigation item is configured. With no parent there is no item
    // to put the button on, and the controller's own stays empty.
    alone->view();
    alone->ConfigureNavigationItem();
    EXPECT_TRUE(alone->navigationItem().rightBarButtonItems().empty());

    auto parent = std::make_shared<ui::ViewController>();
    parent->navigationItem().setSearchController(std::make_shared<ui::ViewController>());
    auto child = std::make_shared<EPGGridViewController>(vm, GuideScreenServices(clock_));
    // The child must be added first, because ConfigureNavigationItem works on the item of the
    // parent it finds at that moment.
    parent->addChildViewController(child);
    child->view();
    child->ConfigureNavigationItem();
    ASSERT_EQ(parent->navigationItem().rightBarButtonItems().size(), 1u);
    EXPECT_EQ(parent->navigationItem().rightBarButtonItems()[0], child->RefreshButton());
    EXPECT_EQ(parent->navigationItem().searchController(), nullptr);
}

TEST_F(EPGGridViewControllerTest, RefreshAndRotationBringThePresentBackToTheMiddle)
{
    auto screen = FilledScreenAt(12, 0);
    // Away from the present on both axes, so that the refresh has something to undo.
    screen->Grid().setContentOffset({300, 200});
    screen->RefreshButton()->trigger();
    Settle(1);
    EXPECT_DOUBLE_EQ(screen->Grid().contentOffset().x, 1760);
    EXPECT_DOUBLE_EQ(screen->ChannelColumn().contentOffset().y, screen->Grid().contentOffset().y);

    // A narrower window, as after turning the device: the present stays centred.
    window_->setFrame({{0, 0}, {661, 600}});
    // The controller is told of the new size by hand. The grid area is now 661 - 61 = 600 wide, so
    // half of it, 300, is taken from 2160.
    screen->viewWillTransitionToSize({661, 600});
    Settle(1);
    EXPECT_DOUBLE_EQ(screen->Grid().contentOffset().x, 2160 - 300);
}

TEST_F(EPGGridViewControllerTest, APickedProgrammeGoesToTheViewModelsActions)
{
    auto screen = FilledScreenAt(12, 0);
    auto* cell = screen->Grid().visibleCells().front();
    const auto path = screen->Grid().indexPathForCell(*cell);
    ASSERT_TRUE(path);
    screen->Grid().userSelectItem(*path);
    // The pick starts a fire-and-forget command, so nothing reaches the presenter until the main
    // thread's queue has run.
    DrainMainThread();
    ASSERT_EQ(presenter_->Shown.size(), 1u);
    EXPECT_EQ(presenter_->Shown[0].Item, screen->GridSource().ItemAt(*path));
    // No selection may stay behind once the pick has been handed on.
    EXPECT_TRUE(screen->Grid().indexPathsForSelectedItems().empty());
}

} // namespace
} // namespace tavlo::channels

namespace tavlo::channels {
namespace {

// A sheet that cannot be shown: the dialogs are gone.
class FailingActions : public viewmodels::IProgrammeActionPresenter {
public:
    async::Task<void> ShowProgrammeActions(viewmodels::ProgrammeActions) override
    {
        // Counted before the throw, so that failed calls count too.
        ++Calls;
        throw std::runtime_error("no dialogs to show the sheet");
        // Not reached, but it makes the body a coroutine: the exception then belongs to the task
        // and appears to whoever awaits it, instead of leaving the call itself.
        co_return;
    }
    int Calls = 0;
};

TEST_F(EPGGridViewControllerTest, AFailingSheetIsLoggedAndTheGuideGoesOn)
{
    clock_->Set(LocalToday(12, 0));
    SeedChannels(kGroup, 6, 24);
    auto failing = std::make_shared<FailingActions>();
    auto screen = ShowScreen(OpenGuide(kGroup, failing), kWindow);
    Settle(1);
    auto* cell = screen->Grid().visibleCells().front();
    const auto path = screen->Grid().indexPathForCell(*cell);
    ASSERT_TRUE(path);
    screen->Grid().userSelectItem(*path);
    DrainMainThread();
    // The same programme once more: the first failure must not leave the command blocked or the
    // cell unpickable.
    screen->Grid().userSelectItem(*path);
    DrainMainThread();
    EXPECT_EQ(failing->Calls, 2);
    EXPECT_TRUE(loggers_->Contains("no dialogs to show the sheet"));
    // Still scrolling in step afterwards.
    screen->Grid().setContentOffset({500, 40});
    EXPECT_DOUBLE_EQ(screen->RulerScroller().contentOffset().x, 500);
}

} // namespace
} // namespace tavlo::channels
