// The programme guide as a user meets it on the bundled demo: kept fresh in the background from
// the start, the live list of a section, its "TV Guide" segment with the programme on now
// readable beside the present-time line, the guide scrolled with the wheel, a programme's action
// sheet and a reminder that lands in the calendar file with its alarm a quarter of an hour
// before, after which the programme picked looks like the others still to come.

#include "AppDriver.h"
#include "app/channels/guide/EPGGridViewCell.h"
#include "app/channels/guide/EPGGridViewController.h"
#include "app/channels/guide/GuideColors.h"
#include "app/channels/live/LiveChannelsParentViewController.h"
#include "core/models/StatusRecordFields.h"
#include "core/viewmodels/screens/PeriodicSyncService.h"
#include "core/viewmodels/sections/LiveChannelsParentViewModel.h"
#include "platform/device/DeviceFolders.h"
#include "platform/device/calendar/EventStore.h"
#include "platform/ui/Label.h"
#include "platform/ui/calendar/EventEditViewController.h"
#include "platform/ui/dialogs/AlertController.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/TableView.h"
#include "testing/FileText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tavlo {
namespace {

using LiveParent =
    channels::LiveChannelsParentViewController<viewmodels::LiveChannelsParentViewModel>;

// The topmost alert sheet shown, or null.
ui::AlertController* ShownSheet(const flow::AppDriver& app)
{
    auto* sheet = app.Controller<ui::AlertController>();
    return sheet && sheet->isViewLoaded() && app.IsOnScreen(sheet->view()) ? sheet : nullptr;
}

// The programme cells on screen whose programme is not on now (those offer a reminder).
std::vector<channels::EPGGridViewCell*> CellsStillToCome(const flow::AppDriver& app)
{
    std::vector<channels::EPGGridViewCell*> cells;
    for (auto* cell : app.Views<channels::EPGGridViewCell>()) {
        const auto& item = cell->Item();
        // Still to come: an ended programme offers its recording instead of a reminder.
        if (!item || !item->Programme() || item->Programme()->IsOnNow() ||
            item->Programme()->HasEnded() || !app.IsOnScreen(*cell))
            continue;
        // Wholly inside the grid, so a click lands on it.
        const auto visible = app.VisibleFrame(*cell);
        if (visible.width() >= cell->bounds().size.width - 1)
            cells.push_back(cell);
    }
    return cells;
}

using tavlo::testing::ReadFile;

// On a phone: the large layout of a tablet offers no reminder in the programme's sheet.
TEST(GuideFlowTest, ScrollTheGuidePickAProgrammeAndFindItsReminderInTheCalendar)
{
    flow::AppDriverOptions onAPhone;
    onAPhone.device = device::UserInterfaceIdiom::Phone;
    flow::AppDriver app(onAPhone);
    const auto started = app.Clock()->UtcNow();
    ASSERT_TRUE(app.WaitForRootScreen()) << app.DescribeTree();

    // The periodic synchronisation keeps the guides fresh on the application's clock: its timer's
    // first run comes 3 seconds after the start-up and records that it ran and how it ended.
    using viewmodels::PeriodicSyncService;
    using viewmodels::SyncRunState;
    auto sync = app.Resolve<PeriodicSyncService>();
    auto statuses = app.Resolve<viewmodels::ISyncStatusReader>();
    std::optional<models::ServiceRecordA> lastRun;
    const auto ended = [&] {
        return lastRun && lastRun->UpdatedAt &&
               models::Status(*lastRun) != int(SyncRunState::Updating);
    };
    for (int look = 0; look < 20 && !ended(); ++look) {
        app.Advance(0.5);
        lastRun = app.Await(statuses->GetStatusAsync(PeriodicSyncService::kStatusKind, {}))
                      .value_or(std::nullopt);
    }
    ASSERT_TRUE(ended()) << "no run ended within 10 seconds of the application's clock";
    EXPECT_GE(*lastRun->UpdatedAt, started + base::TimeSpan::FromSeconds(3));
    EXPECT_EQ(models::Status(*lastRun), int(SyncRunState::Idle)) << "the run failed";
    EXPECT_EQ(sync->State(), SyncRunState::Idle);

    ASSERT_TRUE(app.OpenPlaylist()) << ::testing::PrintToString(app.TextsOnScreen());

    // The live list of the "News" section.
    ASSERT_TRUE(app.WaitUntil([&] { return app.ViewShowing("News") != nullptr; }))
        << ::testing::PrintToString(app.TextsOnScreen());
    ASSERT_TRUE(app.ClickText("News"));
    LiveParent* parent = nullptr;
    ASSERT_TRUE(app.WaitUntil([&] {
        parent = app.Controller<LiveParent>();
        return parent && app.ViewShowing("Tavlo News") != nullptr;
    })) << ::testing::PrintToString(app.TextsOnScreen());
    app.Advance(0.5);
    const auto list = app.Screenshot("live-list");
    auto* channelName = app.ViewShowing("Tavlo News");
    ASSERT_NE(channelName, nullptr);
    // Light glyphs on the dark row: some light pixels, most of the row's rectangle dark.
    const auto nameFrame = app.VisibleFrame(*channelName);
    const auto light = list.LightPixelsIn(nameFrame, 120);
    EXPECT_GT(light, 15u);
    EXPECT_LT(double(light), 0.5 * nameFrame.width() * nameFrame.height());
    // Both segments are offered in the navigation bar.
    EXPECT_NE(app.ViewShowing("Channels"), nullptr);
    ASSERT_NE(app.ViewShowing("TV Guide"), nullptr);

    // The guide segment: today's programmes of the section's channel under the time ruler.
    ASSERT_TRUE(app.ClickText("TV Guide"));
    channels::EPGGridViewController* guide = nullptr;
    ASSERT_TRUE(app.WaitUntil([&] {
        guide = app.Controller<channels::EPGGridViewController>();
        return guide && guide->isViewLoaded() && app.IsOnScreen(guide->view()) &&
               guide->ViewModel()->ProgrammeRows().Count() > 0 &&
               !app.Views<channels::EPGGridViewCell>().empty();
    })) << app.DescribeTree();
    // The column grows in and the grid scrolls to now.
    app.Advance(1.0);
    EXPECT_EQ(parent->SegmentControl().selectedSegmentIndex(), 1);
    EXPECT_EQ(guide->ViewModel()->ProgrammeRows().Count(), 1);
    auto& grid = guide->Grid();
    const auto shown = app.Screenshot("guide");
    const auto gridFrame = app.VisibleFrame(grid);
    ASSERT_FALSE(gridFrame.isEmpty());
    // The programmes' titles are drawn in their cells, and the ruler names the hours.
    std::size_t drawnTitles = 0;
    for (auto* cell : app.Views<channels::EPGGridViewCell>())
        if (app.IsOnScreen(*cell) && !cell->TitleLabel().text().empty() &&
            shown.LightPixelsIn(app.VisibleFrame(cell->TitleLabel()), 120) > 15)
            ++drawnTitles;
    EXPECT_GE(drawnTitles, 2u);
    const ui::Rect ruler{gridFrame.minX(), gridFrame.minY(), gridFrame.width(),
                         channels::EPGGridViewController::kRulerHeight};
    EXPECT_GT(shown.LightPixelsIn(ruler, 120), 50u);
    // The programme on now reads: its title and times are light and the present-time line,
    // in the accent colour, runs through neither.
    const auto accent = channels::GuideColors::Current().AccentColor;
    std::size_t onNow = 0;
    for (auto* cell : app.Views<channels::EPGGridViewCell>()) {
        if (!app.IsOnScreen(*cell) || !cell->Item() || !cell->Item()->Programme()->IsOnNow())
            continue;
        ++onNow;
        for (const ui::Label* label : {&cell->TitleLabel(), &cell->TimeLabel()}) {
            if (label->isHidden())
                continue;
            const auto area = app.VisibleFrame(*label);
            EXPECT_GT(shown.LightPixelsIn(area, 150), 10u) << label->text();
            EXPECT_EQ(shown.PixelsNear(accent, 40, area), 0u) << label->text();
        }
    }
    EXPECT_GE(onNow, 1u);

    // Three wheel steps move the grid towards the evening; the ruler follows it. (The driver's
    // clock stands at noon, so the grid opens with hours on both sides of now.)
    const auto before = grid.contentOffset();
    const ui::Point inGrid{gridFrame.midX(), gridFrame.minY() + 60};
    app.Wheel(inGrid, 0, 3);
    app.Advance(0.5);
    EXPECT_GT(grid.contentOffset().x, before.x);
    EXPECT_DOUBLE_EQ(guide->RulerScroller().contentOffset().x, grid.contentOffset().x);
    const auto scrolled = app.Screenshot("scrolled");
    EXPECT_NE(scrolled.LightPixelsIn(ruler, 120), 0u);
    std::size_t changed = 0;
    for (double x = gridFrame.minX(); x < gridFrame.maxX(); x += 4)
        for (double y = gridFrame.minY(); y < gridFrame.minY() + 150; y += 4)
            changed += shown.PixelAt({x, y}) != scrolled.PixelAt({x, y}) ? 1 : 0;
    EXPECT_GT(changed, 100u);

    // A programme still to come offers a recording and a reminder.
    const auto cells = CellsStillToCome(app);
    ASSERT_FALSE(cells.empty()) << app.DescribeTree();
    auto* cell = cells.front();
    const auto item = cell->Item();
    const std::string title = cell->TitleLabel().text();
    app.Click(*cell);
    ui::AlertController* sheet = nullptr;
    ASSERT_TRUE(app.WaitUntil([&] { return (sheet = ShownSheet(app)) != nullptr; }))
        << app.DescribeTree();
    app.Advance(0.5);
    std::vector<std::string> options;
    for (const auto& action : sheet->actions())
        options.push_back(action->title());
    EXPECT_NE(std::find(options.begin(), options.end(), "Add to Calendar"), options.end())
        << ::testing::PrintToString(options);
    EXPECT_EQ(sheet->alertTitle(), title);
    const auto withSheet = app.Screenshot("actions");
    auto* reminderOption = app.ViewShowing("Add to Calendar");
    ASSERT_NE(reminderOption, nullptr) << ::testing::PrintToString(app.TextsOnScreen());
    EXPECT_GT(withSheet.LightPixelsIn(app.VisibleFrame(*reminderOption), 120), 15u);

    // The reminder opens the calendar's editor on "<title> on <channel>".
    ASSERT_TRUE(app.ClickText("Add to Calendar"));
    ui::EventEditViewController* editor = nullptr;
    ASSERT_TRUE(app.WaitUntil([&] {
        editor = app.Controller<ui::EventEditViewController>();
        return editor && editor->isViewLoaded() && app.IsOnScreen(editor->view());
    })) << app.DescribeTree();
    app.Advance(0.5);
    EXPECT_EQ(editor->event().title, title + " on Tavlo News");
    const auto withEditor = app.Screenshot("reminder");
    EXPECT_GT(withEditor.LightPixelsIn(app.VisibleFrame(editor->titleField()), 120), 15u);

    // Added, it is in the calendar file with its alarm 15 minutes before the start.
    ASSERT_TRUE(app.ClickText("Add")) << ::testing::PrintToString(app.TextsOnScreen());
    ASSERT_TRUE(app.WaitUntil([&] {
        return app.Controller<ui::EventEditViewController>() == nullptr;
    })) << app.DescribeTree();
    app.Advance(0.5);
    const auto afterReminder = app.Screenshot("after-reminder");
    // Once its sheet has gone, the programme picked has the fill of the others still to come,
    // not a mark like the one on now.
    const auto fillOf = [&](const channels::EPGGridViewCell& shownCell) {
        const auto frame = app.VisibleFrame(shownCell);
        return afterReminder.PixelAt({frame.minX() + 6, frame.maxY() - 6});
    };
    std::optional<std::uint32_t> pickedFill;
    std::optional<std::uint32_t> otherFill;
    for (auto* shownCell : CellsStillToCome(app)) {
        const bool isPicked = shownCell->Item()->Programme()->Start == item->Programme()->Start;
        if (!isPicked) {
            otherFill = fillOf(*shownCell);
            continue;
        }
        pickedFill = fillOf(*shownCell);
        EXPECT_EQ(afterReminder.PixelsNear(accent, 60, app.VisibleFrame(*shownCell)), 0u);
    }
    ASSERT_TRUE(pickedFill && otherFill) << app.DescribeTree();
    EXPECT_EQ(*pickedFill, *otherFill);
    const auto calendar = device::DeviceFolders::PersonalFolder() / "calendar.ics";
    const auto text = ReadFile(calendar);
    EXPECT_NE(text.find("SUMMARY:" + title + " on Tavlo News"), std::string::npos) << text;
    EXPECT_NE(text.find("TRIGGER:-PT15M"), std::string::npos) << text;
    const auto& programme = *item->Programme();
    const auto found = device::EventStore(calendar).events(programme.Start, programme.Stop);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].startDate, programme.Start);
    EXPECT_EQ(found[0].title, title + " on Tavlo News");
}

} // namespace
} // namespace tavlo
