/*
 * Plays a user at the guide in a real SDL window: mouse and wheel events go in, and screenshots,
 * presented controllers and the calendar file are checked. SetUp builds the window, its root host
 * and the dialog service; each test then makes its screen the root controller. Input helpers push
 * an SDL event and turn the loop, while Settle and SettleUntil also move the toolkit's clock.
 * Pixel checks convert view coordinates to the window's and use them directly as image positions,
 * so one point has to be one pixel.
 */
#include "GuideScreenFixture.h"
#include "app/channels/guide/EPGGridViewCell.h"
#include "app/channels/guide/EPGGridViewLayout.h"
#include "app/channels/guide/EPGGridViewSource.h"
#include "app/channels/guide/GuideColors.h"
#include "app/channels/programmes/ProgrammeActionsService.h"

#include "core/app/texts/TextService.h"
#include "core/viewmodels/stores/DownloadLookup.h"
#include "platform/host/HostWindow.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/calendar/EventEditViewController.h"
#include "platform/ui/dialogs/AlertController.h"
#include "platform/ui/dialogs/DialogService.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/TableView.h"
#include "testing/Waiting.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

namespace tavlo::channels {
namespace {

// Less the 61 points of column and gap this leaves a grid 963 wide, so the present is centred at
// 481.5.
constexpr int kWidth = 1024;
constexpr int kHeight = 640;

// The guide in the real window (x11 under xvfb-run, offscreen otherwise) over the real
// database, with input pushed as SDL events, the real dialogs and the real calendar file.
class GuideWindowTest : public testing::GuideScreenTest {
protected:
    void SetUp() override
    {
        testing::UseDeviceKind(std::nullopt);
        const char* driver = std::getenv("TAVLO_HOST_TEST_DRIVER");
        // Has to happen before the window is made, as SDL chooses its video driver when it starts.
        // An empty variable counts as unset.
        setenv("SDL_VIDEODRIVER", driver && *driver ? driver : "offscreen", 1);
        host::HostOptions options;
        options.title = "guide test";
        options.width = kWidth;
        options.height = kHeight;
        // Keeps one point equal to one pixel, which the screenshot checks count on.
        options.highDpi = false;
        options.resizable = false;
        // The root host needs the window's root view and the dialog service needs both, so the
        // window comes first.
        hostWindow_ = std::make_unique<host::HostWindow>(options);
        rootHost_ = std::make_unique<ui::WindowRootHost>(hostWindow_->root());
        dialogService_ = std::make_shared<ui::DialogService>(*rootHost_, hostWindow_->root());
    }
    void TearDown() override
    {
        // The screen goes before the things that show it, and the window last, since host and
        // dialogs were built on its root view.
        screen_.reset();
        rootHost_.reset();
        dialogService_.reset();
        hostWindow_.reset();
        // The animator is shared between tests; animations still running would carry on into the
        // next one.
        ui::Animator::shared().resetForTesting();
        // This override replaces the fixture's own TearDown, so it must be called by hand.
        GuideTest::TearDown();
    }
    void Turn()
    {
        // Several rounds, because work posted while the window turns is not run until the next
        // round drains the queue.
        for (int i = 0; i < 3; ++i) {
            DrainMainThread();
            hostWindow_->runOnce(std::chrono::milliseconds(0));
        }
    }
    void Settle(double seconds)
    {
        // Hides the fixture's Settle, which lays out window_, and that is null in these tests.
        // Time goes in tenths and is rounded up: 0.25 seconds advance the clock by 0.3.
        for (double t = 0; t < seconds; t += 0.1) {
            uiClock_->Advance(base::TimeSpan::FromSeconds(0.1));
            Turn();
        }
    }
    // Turns the window's loop until `condition` holds, letting background reads (what the
    // programme's sheet asks the database) finish between turns however busy the machine is.
    bool SettleUntil(const std::function<bool()>& condition)
    {
        return tavlo::testing::PumpMainUntil([&] {
            if (condition())
                return true;
            // The condition is asked before this, so one that already holds moves no time, and
            // again after the turn.
            uiClock_->Advance(base::TimeSpan::FromSeconds(0.1));
            Turn();
            return condition();
        });
    }
    ui::ViewController* Presented() const
    {
        // Needs a root controller to be set. Null means nothing is presented, which lets callers
        // wait for a sheet to come or to go.
        return rootHost_->rootViewController()->presentedViewController();
    }
    void Push(SDL_Event e)
    {
        // SDL answers 1 when the event was queued, 0 when it was filtered out and a negative
        // number on error. A failure here ends Push but not the calling test.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        Turn();
    }
    void Click(ui::Point p)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = int(p.x);
        e.motion.y = int(p.y);
        // The pointer is moved first, so that the press finds it at the place already. Press and
        // release are then handled in separate turns.
        Push(e);
        for (auto type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event b{};
            b.type = type;
            b.button.button = SDL_BUTTON_LEFT;
            b.button.x = int(p.x);
            b.button.y = int(p.y);
            Push(b);
        }
    }
    void Wheel(ui::Point at, float x, float y)
    {
        SDL_Event m{};
        m.type = SDL_MOUSEMOTION;
        m.motion.x = int(at.x);
        m.motion.y = int(at.y);
        // The wheel event filled in below carries no position; where the pointer was last decides
        // which view scrolls.
        Push(m);
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        // SDL has whole and precise steps side by side, and both are filled so they agree.
        // Positive x is to the right and negative y is down the page.
        e.wheel.x = int(x);
        e.wheel.y = int(y);
        e.wheel.preciseX = x;
        e.wheel.preciseY = y;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        Push(e);
    }
    std::shared_ptr<ui::Image> Screenshot(const std::string& name)
    {
        const std::string path = (dir_.Path() / name).string();
        // Written to the test's directory and read back, so the checks see what was really drawn.
        hostWindow_->writeScreenshot(path);
        return ui::Image::fromFile(path);
    }
    static int Differences(const ui::Image& a, const ui::Image& b, ui::Rect region)
    {
        int count = 0;
        for (int y = int(region.minY()); y < int(region.maxY()); ++y)
            for (int x = int(region.minX()); x < int(region.maxX()); ++x)
                count += (a.pixel(x, y) | 0xff000000u) != (b.pixel(x, y) | 0xff000000u);
        return count;
    }
    ui::Point InWindow(const ui::View& view, ui::Point p) const
    {
        // For a scrolled list p is in content coordinates, so the current offset goes into the
        // result.
        return view.convertPointTo(p, &hostWindow_->root());
    }
    ui::Rect InWindow(const ui::View& view) const
    {
        // Takes the view's point 0,0 for its top left corner, which suits cells and labels but not
        // a list that has been scrolled.
        const auto origin = InWindow(view, {0, 0});
        return {origin.x, origin.y, view.bounds().size.width, view.bounds().size.height};
    }
    // Pixels of `area` within `tolerance` of `colour` in every channel.
    static int PixelsNear(const ui::Image& image, ui::Color colour, int tolerance, ui::Rect area)
    {
        // Adding 0.5 rounds instead of cutting off: 0.58 x 255 = 147.9 becomes 148 and not 147.
        const int want[] = {int(colour.red * 255 + 0.5), int(colour.green * 255 + 0.5),
                            int(colour.blue * 255 + 0.5)};
        int count = 0;
        for (int y = int(area.minY()); y < int(area.maxY()); ++y)
            for (int x = int(area.minX()); x < int(area.maxX()); ++x) {
                const auto pixel = image.pixel(x, y);
                // The pixel holds red, green and blue from bit 16 down, the same order as in
                // `want`.
                const int got[] = {int((pixel >> 16) & 0xff), int((pixel >> 8) & 0xff),
                                   int(pixel & 0xff)};
                bool near = true;
                for (int i = 0; i < 3; ++i)
                    near = near && std::abs(got[i] - want[i]) <= tolerance;
                count += near ? 1 : 0;
            }
        return count;
    }
    // Pixels of `area` brighter than mid-grey: text on the dark guide.
    static int LightPixels(const ui::Image& image, ui::Rect area)
    {
        int count = 0;
        for (int y = int(area.minY()); y < int(area.maxY()); ++y)
            for (int x = int(area.minX()); x < int(area.maxX()); ++x) {
                const auto pixel = image.pixel(x, y);
                // The three channels must add up to more than 480. The orange accent, about 247 +
                // 148 + 31 = 426, stays below that, so the present-time line is not taken for
                // text.
                count += ((pixel >> 16) & 0xff) + ((pixel >> 8) & 0xff) + (pixel & 0xff) > 3 * 160;
            }
        return count;
    }
    // The cell of the programme with that title in that row of the grid, when it is shown.
    EPGGridViewCell* CellOf(int row, const std::string& title) const
    {
        for (auto* cell : screen_->Grid().visibleCells()) {
            auto* programme = dynamic_cast<EPGGridViewCell*>(cell);
            // The frame is in content coordinates, so y 120 over a row height of 60 is row 2.
            // Rounding forgives a cell that starts slightly inside its row.
            const int cellRow =
                int(std::lround(cell->frame().minY() / EPGGridViewLayout::RowHeight()));
            // Titles repeat from channel to channel, so the row has to match as well.
            if (programme && cellRow == row && programme->TitleLabel().text() == title)
                return programme;
        }
        return nullptr;
    }

    std::unique_ptr<host::HostWindow> hostWindow_;
    std::unique_ptr<ui::WindowRootHost> rootHost_;
    std::shared_ptr<ui::DialogService> dialogService_;
    std::shared_ptr<EPGGridViewController> screen_;
};

TEST_F(GuideWindowTest, WheelClickAProgrammeAndAddItsReminderToTheCalendar)
{
    clock_->Set(LocalToday(12, 0));
    // Thirty rows make 1800 points, far more than the window's 640, so there is room to scroll
    // down.
    SeedChannels(kGroup, 30, 24);
    auto lookup = std::make_shared<viewmodels::DownloadLookup>(
        std::make_shared<data::DownloadStore>(database_, mapper_));
    auto actions = std::make_shared<ProgrammeActionsService>(lookup, dialogService_,
                                                             app::CreateTextService(), nullptr);
    auto events = std::make_shared<device::EventStore>(dir_.Path() / "calendar.ics");
    GuideScreenServices services(clock_);
    services.Texts = app::CreateTextService();
    services.Dialogs = dialogService_;
    services.Events = events;
    screen_ = std::make_shared<EPGGridViewController>(OpenGuide(kGroup, actions), services);
    rootHost_->setRootViewController(screen_);
    Settle(1.5);
    auto& grid = screen_->Grid();
    // The grid area is the window less the 60-point column and its gap: now (12:00, 2160)
    // sits in its middle.
    EXPECT_DOUBLE_EQ(grid.contentOffset().x, 2160 - (kWidth - 61) / 2.0);
    // Kept as the picture to compare with after scrolling.
    const auto first = Screenshot("guide.png");
    // The present-time line is drawn in the accent colour in the middle of the grid.
    const auto line = InWindow(screen_->GridArea(), {(kWidth - 61) / 2.0 + 1, 300});
    // The line begins half the grid's width in, so a point one further right falls on it.
    const auto pixel = first->pixel(int(line.x), int(line.y));
    EXPECT_NEAR(double((pixel >> 16) & 0xff), 0.97 * 255, 3);
    EXPECT_NEAR(double((pixel >> 8) & 0xff), 0.58 * 255, 3);
    EXPECT_NEAR(double(pixel & 0xff), 0.12 * 255, 3);

    // Two wheel steps right and three down move the grid; ruler and column follow.
    const auto middle =
        InWindow(grid, {grid.contentOffset().x + 300, grid.contentOffset().y + 300});
    // A copy, taken before the wheel turns.
    const auto before = grid.contentOffset();
    Wheel(middle, 2, -3);
    Settle(0.5);
    // Just the direction is checked, as the distance of a wheel step is not this test's concern.
    EXPECT_GT(grid.contentOffset().x, before.x);
    EXPECT_GT(grid.contentOffset().y, before.y);
    EXPECT_DOUBLE_EQ(screen_->RulerScroller().contentOffset().x, grid.contentOffset().x);
    EXPECT_DOUBLE_EQ(screen_->ChannelColumn().contentOffset().y, grid.contentOffset().y);
    const auto scrolled = Screenshot("scrolled.png");
    // The area starts right of the channel column. A thousand changed pixels out of some 616,000
    // rule out a mere flicker.
    EXPECT_GT(Differences(*first, *scrolled, {61, 0, kWidth - 61.0, double(kHeight)}), 1000);

    // Click the 15:00 programme of the third row: its sheet offers recording and a reminder.
    const ui::Point cell{15 * 60 * 3 + 60, 2 * 60 + 30};
    // 15:00 is x 2700, so the point to click, 60 further, appears 260 points from the grid's left
    // edge. The offset of -30 leaves the first row 30 points below the top.
    grid.setContentOffset({15 * 60 * 3 - 200, -30});
    Settle(0.2);
    Click(InWindow(grid, cell));
    // The sheet waits for a database read of unknown length, so this waits for the sheet itself
    // and not for a fixed time.
    ASSERT_TRUE(SettleUntil([&] { return dynamic_cast<ui::AlertController*>(Presented()); }));
    // Lets the sheet come to rest, so that its buttons are where the click will go.
    Settle(0.5);
    auto* sheet = dynamic_cast<ui::AlertController*>(Presented());
    ASSERT_NE(sheet, nullptr);
    std::vector<std::string> titles;
    std::shared_ptr<ui::AlertAction> reminder;
    for (const auto& action : sheet->actions()) {
        titles.push_back(action->title());
        if (action->title() == "Add to Calendar")
            reminder = action;
    }
    // The order counts as well as the titles.
    EXPECT_EQ(titles, (std::vector<std::string>{"Record", "Add to Calendar", "Cancel"}));
    EXPECT_EQ(sheet->alertTitle(), "Programme 15");
    const auto withSheet = Screenshot("sheet.png");
    EXPECT_GT(Differences(*scrolled, *withSheet, {0, 0, double(kWidth), double(kHeight)}), 1000);

    ASSERT_TRUE(reminder);
    auto* button = sheet->buttonFor(*reminder);
    ASSERT_NE(button, nullptr);
    // A click on the drawn button, not a call of the action, so that its position and hit testing
    // are covered too.
    Click(InWindow(*button, {button->bounds().midX(), button->bounds().midY()}));
    ASSERT_TRUE(
        SettleUntil([&] { return dynamic_cast<ui::EventEditViewController*>(Presented()); }));
    Settle(1);
    auto* editor = dynamic_cast<ui::EventEditViewController*>(Presented());
    ASSERT_NE(editor, nullptr);
    // Channels are numbered from 0, so the third row is Channel 2.
    EXPECT_EQ(editor->event().title, "Programme 15 on Channel 2");
    ASSERT_TRUE(editor->save());
    EXPECT_TRUE(SettleUntil([&] { return Presented() == nullptr; }));

    std::ifstream in(dir_.Path() / "calendar.ics");
    std::stringstream text;
    text << in.rdbuf();
    // The raw text is read first: in an iCalendar file this trigger means an alarm 15 minutes
    // before the start.
    EXPECT_NE(text.str().find("SUMMARY:Programme 15 on Channel 2"), std::string::npos);
    EXPECT_NE(text.str().find("TRIGGER:-PT15M"), std::string::npos);
    // A new store on the same file, so the event has to come from disk and not from the memory of
    // `events`.
    const auto found = device::EventStore(dir_.Path() / "calendar.ics")
                           .events(LocalToday(15, 0), LocalToday(16, 0));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].startDate, LocalToday(15, 0));
}

// Half past noon the line crosses the middle of the programme on now: its title and time keep
// to one side of it, in the text colour; a programme clicked and left looks like the others,
// not like a second "now".
TEST_F(GuideWindowTest, TheProgrammeOnNowReadsBesideTheLineAndAClickedOneLooksLikeTheRest)
{
    // The line is at 750 x 3 = 2250, exactly in the middle of the programme that runs from 2160 to
    // 2340.
    clock_->Set(LocalToday(12, 30));
    SeedChannels(kGroup, 6, 24);
    auto lookup = std::make_shared<viewmodels::DownloadLookup>(
        std::make_shared<data::DownloadStore>(database_, mapper_));
    auto actions = std::make_shared<ProgrammeActionsService>(lookup, dialogService_,
                                                             app::CreateTextService(), nullptr);
    GuideScreenServices services(clock_);
    services.Texts = app::CreateTextService();
    services.Dialogs = dialogService_;
    screen_ = std::make_shared<EPGGridViewController>(OpenGuide(kGroup, actions), services);
    rootHost_->setRootViewController(screen_);
    Settle(1.5);
    const auto& colors = GuideColors::Current();
    const auto shown = Screenshot("now.png");

    auto* onNow = CellOf(0, "Programme 12");
    ASSERT_NE(onNow, nullptr);
    const auto cell = InWindow(*onNow);
    const auto line = InWindow(screen_->TimeIndicator());
    // Both checks secure the starting point: with 90 points on either side of the line, at least
    // 60 have to remain for the label checks to mean anything.
    ASSERT_GT(line.minX(), cell.minX() + 60) << "the line crosses the middle of the programme";
    ASSERT_LT(line.maxX(), cell.maxX() - 60);
    // The line shows through the programme, in its own colour, from top to bottom.
    for (double y : {cell.minY() + 6, cell.midY(), cell.maxY() - 6})
        EXPECT_GT(PixelsNear(*shown, colors.AccentColor, 6, {line.minX(), y, line.width(), 1}), 0)
            << y;
    // Title and time are drawn, light on the tint, and nowhere does the line run through them.
    for (const ui::Label* label : {&onNow->TitleLabel(), &onNow->TimeLabel()}) {
        SCOPED_TRACE(label->text());
        ASSERT_FALSE(label->isHidden());
        const auto area = InWindow(*label);
        // The label lies wholly on one side; which side is left open.
        EXPECT_TRUE(area.maxX() < line.minX() || area.minX() > line.maxX());
        EXPECT_GT(LightPixels(*shown, area), 15);
        // Where none may be found, a wide tolerance is the stricter test: it also catches the
        // blended edge of the line.
        EXPECT_EQ(PixelsNear(*shown, colors.AccentColor, 40, area), 0);
    }

    // A programme still to come, clicked: its sheet opens; cancelled, the programme keeps the
    // fill of the programmes around it.
    auto* clicked = CellOf(0, "Programme 14");
    // The grid shows x 1768.5 to 2731.5, so about 31 points of this programme, which starts at
    // 2700, are in view. The pixel taken 10 points in still falls on it.
    auto* other = CellOf(0, "Programme 15");
    ASSERT_NE(clicked, nullptr);
    ASSERT_NE(other, nullptr);
    // Taken 10 points inside the corner, clear of the cell's edge; the same spot is read again
    // after the sheet has closed.
    const auto fillBefore =
        shown->pixel(int(InWindow(*clicked).minX()) + 10, int(InWindow(*clicked).minY()) + 10);
    Click(InWindow(*clicked, {clicked->bounds().midX(), clicked->bounds().midY()}));
    ASSERT_TRUE(SettleUntil([&] { return dynamic_cast<ui::AlertController*>(Presented()); }));
    Settle(0.5);
    auto* sheet = dynamic_cast<ui::AlertController*>(Presented());
    ASSERT_NE(sheet, nullptr);
    std::shared_ptr<ui::AlertAction> cancel;
    for (const auto& action : sheet->actions())
        if (action->title() == "Cancel")
            cancel = action;
    ASSERT_TRUE(cancel);
    auto* button = sheet->buttonFor(*cancel);
    ASSERT_NE(button, nullptr);
    Click(InWindow(*button, {button->bounds().midX(), button->bounds().midY()}));
    ASSERT_TRUE(SettleUntil([&] { return Presented() == nullptr; }));
    // Gives any fading of sheet or cell time to end before the picture is taken.
    Settle(0.5);
    const auto after = Screenshot("after-sheet.png");
    const auto clickedArea = InWindow(*clicked);
    const auto otherArea = InWindow(*other);
    const auto inside = [&](ui::Rect area) {
        return after->pixel(int(area.minX()) + 10, int(area.minY()) + 10);
    };
    EXPECT_EQ(inside(clickedArea), fillBefore);
    // The neighbour was not touched, so a fill that had changed for both since the first picture
    // would fail above, and one left on the clicked cell alone fails here too.
    EXPECT_EQ(inside(clickedArea), inside(otherArea));
    // The line at 2250 is outside this cell, which runs from 2520 to 2700, so accent colour found
    // here would come from the cell itself.
    EXPECT_EQ(PixelsNear(*after, colors.AccentColor, 60, clickedArea), 0);
}

} // namespace
} // namespace tavlo::channels
