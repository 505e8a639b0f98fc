/*
 * Tests the settings list and the pages behind it: row content, commands, the limit on long
 * descriptions, and titles and colours with or without services. Some tests use the real root view
 * model to check which pages are listed; others use a small list of their own whose commands count
 * or throw. Screens get texts and palette from the container that MakeServices fills, so a test
 * chooses what is available by how it calls that method, or by not calling it. After a screen is
 * shown, cells are read back from its table.
 */
#include "ShellTestSupport.h"

#include "app/shell/settings/SettingsPageViewController.h"
#include "app/shell/settings/SettingsViewController.h"
#include "core/viewmodels/content/EmptySettingsViewModel.h"
#include "core/viewmodels/content/SettingsListViewModel.h"
#include "core/viewmodels/content/SettingsRootViewModel.h"
#include "core/viewmodels/screens/HostViewModels.h"
#include "platform/mvvm/Command.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavlo::shell {
namespace {

// The root view model takes the types of its pages from this struct. The names have to be there
// for the template, but the tests open none of the pages, so one plain type serves for all of
// them.
struct Pages {
    using Streaming = viewmodels::PlainScreenViewModel;
    using Downloads = viewmodels::PlainScreenViewModel;
    using Recents = viewmodels::PlainScreenViewModel;
    using CustomGuide = viewmodels::PlainScreenViewModel;
    using Social = viewmodels::PlainScreenViewModel;
    using ServiceDesk = viewmodels::PlainScreenViewModel;
};
using RootViewModel = viewmodels::SettingsRootViewModel<Pages>;

// A settings list whose rows run the test's own commands.
class TestSettingsViewModel : public viewmodels::SettingsListViewModel {
public:
    // The rows are added during construction, so a screen built on this view model finds them at
    // once and no further call is needed.
    explicit TestSettingsViewModel(std::shared_ptr<base::ILoggerFactory> loggers)
        : SettingsListViewModel(std::move(loggers), nullptr, app::CreateTextService())
    {
        // One command works and one throws, so the same list can show both a normal tap and a
        // failing one. The working command counts through this object, so it may run only while
        // the view model is alive.
        auto works = std::make_shared<mvvm::Command<>>([this] { ++runs; });
        auto breaks = std::make_shared<mvvm::Command<>>(
            [] { throw std::runtime_error("the settings page could not be opened"); });
        // The titles are text keys and the descriptions are given as they are. The first
        // description has four lines on purpose, one more than a row may show.
        Rows().AddRange({MakeRow(1, "StreamingSettingsTitle",
                                 "First line of a long description\nsecond line\nthird line\n"
                                 "fourth line that must not show",
                                 works, "settings-streaming"),
                         MakeRow(2, "SocialSettingsTitle", "Follow", breaks, "settings-social")});
    }
    int runs = 0;
};

class SettingsScreensTest : public testing::ShellScreenTest {
protected:
    // Gives the cell of a row in section 0 with its labels and icon, or null if the cell is not a
    // settings cell. Tests check for null before they read several parts of it.
    SettingTableViewCell* Row(ui::TableView& table, int row)
    {
        return dynamic_cast<SettingTableViewCell*>(table.cellForRow({0, row}));
    }
};

TEST_F(SettingsScreensTest, ListsEveryPageWithIconTitleAndDescription)
{
    MakeWindow(ui::UserInterfaceIdiom::Phone);
    // The palette is asked for because the icon's tint is compared below with the same TestPalette
    // the container was given.
    MakeServices(WithPalette::Yes);
    auto vm = std::make_shared<RootViewModel>(loggers, nullptr, app::CreateTextService(),
                                              viewmodels::SettingsPages{true, false, true});
    vm->ViewCreated();
    auto screen =
        std::make_shared<SettingsViewController<RootViewModel>>(vm, ScreenServices(services.get()));
    Show(screen);
    EXPECT_EQ(screen->title(), "Settings");
    auto& table = screen->Table();
    ASSERT_EQ(table.numberOfRowsInSection(0), 4) << "streaming, downloads, guide, follow us";
    auto* first = Row(table, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->TitleLabel->text(), "Streaming");
    EXPECT_FALSE(first->SubtitleLabel->text().empty());
    EXPECT_NE(first->AvatarImageView->image(), nullptr);
    EXPECT_EQ(first->AvatarImageView->tintColor(), TestPalette().TintColor);
    // Row 3 is the last of the four rows, so this also pins the follow-us page to the end of the
    // list.
    EXPECT_EQ(Row(table, 3)->TitleLabel->text(), "Follow Us");
}

TEST_F(SettingsScreensTest, RowsRunTheirCommandAndAFailureIsOnlyLogged)
{
    MakeWindow(ui::UserInterfaceIdiom::Phone);
    MakeServices();
    auto vm = std::make_shared<TestSettingsViewModel>(loggers);
    auto screen = std::make_shared<SettingsViewController<TestSettingsViewModel>>(
        vm, ScreenServices(services.get()));
    Show(screen);
    screen->Table().userSelectRow({0, 0});
    EXPECT_EQ(vm->runs, 1);
    // Unlike a section on a tablet, a tapped settings row does not stay selected here.
    EXPECT_FALSE(screen->Table().indexPathForSelectedRow().has_value());
    // The command of row 1 throws when it runs. The tap must return normally, and the message must
    // be found in the log.
    EXPECT_NO_THROW(screen->Table().userSelectRow({0, 1}));
    EXPECT_TRUE(loggers->Contains("the settings page could not be opened"));
}

TEST_F(SettingsScreensTest, ADescriptionOfFourLinesIsCutToThree)
{
    MakeWindow(ui::UserInterfaceIdiom::Phone);
    MakeServices();
    auto vm = std::make_shared<TestSettingsViewModel>(loggers);
    auto screen = std::make_shared<SettingsViewController<TestSettingsViewModel>>(
        vm, ScreenServices(services.get()));
    Show(screen);
    auto* row = Row(screen->Table(), 0);
    ASSERT_NE(row, nullptr);
    // The limit is only a setting, so the laid-out height is measured as well. For text of 10
    // points the height must lie between 30 and 41: three lines take about 35 and pass, while four
    // would take about 47 and fail.
    EXPECT_EQ(row->SubtitleLabel->numberOfLines(), 3);
    // Three lines of text are about 3.5 times the point size high, four about 4.7 times.
    const double pointSize = row->SubtitleLabel->font().pointSize();
    EXPECT_GT(row->SubtitleLabel->frame().size.height, pointSize * 3);
    EXPECT_LT(row->SubtitleLabel->frame().size.height, pointSize * 4.1);
}

TEST_F(SettingsScreensTest, WithoutTextsOrPaletteTheScreensGoUntitledInDefaultColours)
{
    MakeWindow(ui::UserInterfaceIdiom::Phone);
    // MakeServices is left out and the screen gets empty ScreenServices, so neither texts nor
    // palette can be found.
    auto vm = std::make_shared<TestSettingsViewModel>(loggers);
    auto screen =
        std::make_shared<SettingsViewController<TestSettingsViewModel>>(vm, ScreenServices());
    Show(screen);
    EXPECT_EQ(screen->title(), "");
    auto* row = Row(screen->Table(), 0);
    ASSERT_NE(row, nullptr);
    // With no palette there is no tint to apply, so the icon must be drawn in its own colours.
    EXPECT_EQ(row->AvatarImageView->renderingMode(), ui::ImageRenderingMode::AlwaysOriginal);

    auto page =
        std::make_shared<SettingsStreamingViewController<viewmodels::EmptySettingsViewModel>>(
            std::make_shared<viewmodels::EmptySettingsViewModel>(loggers, nullptr),
            ScreenServices());
    Show(page);
    EXPECT_EQ(page->title(), "");
}

TEST_F(SettingsScreensTest, EachPageIsTitledByItsOwnKey)
{
    MakeWindow(ui::UserInterfaceIdiom::Phone);
    MakeServices();
    const ScreenServices screenServices(services.get());
    using Vm = viewmodels::EmptySettingsViewModel;
    // Makes a new view model of the same type for each page. As the view models do not differ, a
    // difference in title can come only from the page controller.
    const auto vm = [&] { return std::make_shared<Vm>(loggers, nullptr); };
    // Held as base pointers, since each page is a different controller type.
    const std::pair<std::shared_ptr<ui::ViewController>, std::string> pages[] = {
        {std::make_shared<SettingsDownloadViewController<Vm>>(vm(), screenServices), "Downloads"},
        {std::make_shared<SettingsRecentViewController<Vm>>(vm(), screenServices), "Recents"},
        {std::make_shared<SettingsSocialViewController<Vm>>(vm(), screenServices), "Follow Us"},
        {std::make_shared<SettingsStreamingViewController<Vm>>(vm(), screenServices), "Streaming"},
    };
    for (const auto& [page, title] : pages) {
        // The view is asked for before the title is read; the pages are not put into the window.
        page->view();
        EXPECT_EQ(page->title(), title);
    }
}

} // namespace
} // namespace tavlo::shell
