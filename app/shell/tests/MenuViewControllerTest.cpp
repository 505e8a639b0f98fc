/*
 * Shows the side menu inside a sidebar and follows its entries from the view model's collection to
 * table sections, cells and the constraint that sets the table's height. ShowMenu leaves the
 * sidebar closed, so a test calls OpenMenu and then lets time pass with Settle or advance before
 * it reads cells or frames. One test uses the app's menu view model; the others fill
 * TestMenuViewModel, whose entries can change while the menu is on screen.
 */
#include "ShellTestSupport.h"

#include "app/shell/ShellScreens.h"
#include "app/shell/sidebar/MenuTableViewCell.h"
#include "core/viewmodels/content/IconMenuViewModel.h"
#include "core/viewmodels/screens/HostViewModels.h"
#include "platform/mvvm/Command.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace tavlo::shell {
namespace {

using viewmodels::IconMenuEntry;
using Entry = std::shared_ptr<IconMenuEntry>;

// The screen types IconMenuViewModel is instantiated with. One plain view model serves for all
// six, as the tests read titles, sections and heights and open none of these screens.
struct TestScreens {
    using First = viewmodels::PlainScreenViewModel;
    using Second = viewmodels::PlainScreenViewModel;
    using Third = viewmodels::PlainScreenViewModel;
    using Fourth = viewmodels::PlainScreenViewModel;
    using Downloads = viewmodels::PlainScreenViewModel;
    using Last = viewmodels::PlainScreenViewModel;
};
using AppMenuViewModel = viewmodels::IconMenuViewModel<TestScreens>;

// Gives the same answer for its whole life, so the downloads test makes a new menu with a new
// switch for its second case.
class DownloadSwitch : public viewmodels::IDownloadSettings {
public:
    explicit DownloadSwitch(bool on) : on_(on) {}
    bool IsEnabled() const override { return on_; }

private:
    bool on_;
};

// A menu whose entries and selection the test decides.
class TestMenuViewModel : public mvvm::ViewModel {
public:
    explicit TestMenuViewModel(std::shared_ptr<base::ILoggerFactory> loggers)
        : ViewModel(std::move(loggers), nullptr)
    {}
    // A mutable reference, so that a test can add and remove entries while a menu is showing them.
    mvvm::ObservableCollection<Entry>& Entries() { return entries_; }
    const mvvm::ObservableCollection<Entry>& EntryList() const { return entries_; }
    std::shared_ptr<mvvm::ICommand> SelectEntryCommand() const { return select; }
    // Null until a test sets it; the tap test does so before it shows the menu.
    std::shared_ptr<mvvm::ICommand> select;

private:
    mvvm::ObservableCollection<Entry> entries_;
};

// An empty icon or subtitle is the way to say there is none, and the cell then hides the view for
// it.
Entry MakeEntry(std::string title, std::int32_t group, std::string icon = "",
                std::string subtitle = "")
{
    auto entry = std::make_shared<IconMenuEntry>();
    entry->Title = std::move(title);
    entry->Group = group;
    entry->Icon = std::move(icon);
    entry->Subtitle = std::move(subtitle);
    return entry;
}

class MenuViewControllerTest : public testing::ShellScreenTest {
protected:
    // A template because two view model types are shown. The services pointer is read here, so
    // MakeServices has to come first. A further call replaces sidebar, and OpenMenu then acts on
    // the new menu.
    template <typename TViewModel>
    std::shared_ptr<MenuViewController<TViewModel>> ShowMenu(std::shared_ptr<TViewModel> vm)
    {
        auto menu = std::make_shared<MenuViewController<TViewModel>>(
            std::move(vm), ScreenServices(services.get()));
        sidebar = MakeSidebarRoot(menu);
        Show(sidebar);
        return menu;
    }
    // On a phone window: "a" and "b" in the first group, "c" in the second.
    std::shared_ptr<MenuViewController<TestMenuViewModel>>
    ShowPhoneMenuOfThree(const std::shared_ptr<TestMenuViewModel>& vm)
    {
        MakeWindow(ui::UserInterfaceIdiom::Phone);
        MakeServices();
        vm->Entries().AddRange({MakeEntry("a", 0), MakeEntry("b", 0), MakeEntry("c", 1)});
        return ShowMenu(vm);
    }
    std::shared_ptr<AppMenuViewModel> AppMenu(bool downloads)
    {
        return std::make_shared<AppMenuViewModel>(loggers, nullptr, app::CreateTextService(),
                                                  std::make_shared<DownloadSwitch>(downloads),
                                                  nullptr, nullptr, nullptr, nullptr);
    }
    // Reads the titles from the cells, section by section, and not from the view model. A row that
    // gives no MenuTableViewCell is skipped, so the result comes out shorter and the comparison
    // with the expected titles fails.
    std::vector<std::string> VisibleTitles(ui::TableView& table)
    {
        std::vector<std::string> titles;
        for (int s = 0; s < table.numberOfSections(); ++s)
            for (int r = 0; r < table.numberOfRowsInSection(s); ++r)
                if (auto* cell = dynamic_cast<MenuTableViewCell*>(table.cellForRow({s, r})))
                    titles.push_back(cell->TitleLabel->text());
        return titles;
    }

    std::shared_ptr<SidebarViewController> sidebar;
};

TEST_F(MenuViewControllerTest, ShowsTheDownloadsEntryOnlyWhileDownloadsAreOn)
{
    MakeWindow(ui::UserInterfaceIdiom::Phone);
    MakeServices();
    struct Case {
        bool downloads;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {true, {"Playlists", "Films", "Favourites", "Series", "Downloads", "Settings"}},
        {false, {"Playlists", "Films", "Favourites", "Series", "Settings"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.downloads ? "downloads on" : "downloads off");
        auto menu = ShowMenu(AppMenu(c.downloads));
        sidebar->OpenMenu(false);
        Settle();
        auto& table = menu->Table();
        ASSERT_EQ(table.numberOfSections(), 2) << "the main block and the settings apart";
        // Settings stands alone here, which leaves five rows in the first section with downloads
        // on and four with them off.
        EXPECT_EQ(table.numberOfRowsInSection(1), 1);
        EXPECT_EQ(VisibleTitles(table), c.titles);
        auto* first = dynamic_cast<MenuTableViewCell*>(table.cellForRow({0, 0}));
        ASSERT_NE(first, nullptr);
        EXPECT_FALSE(first->AvatarImageView->isHidden());
        EXPECT_NE(first->AvatarImageView->image(), nullptr);
        EXPECT_TRUE(first->SubtitleLabel->isHidden()) << "entries without subtitle hide it";
        // Two sections have one gap between them: six titles make 6 * rowHeight + kGroupGap, five
        // make 5 * rowHeight + kGroupGap.
        EXPECT_DOUBLE_EQ(menu->TableHeightConstraint().constant(),
                         table.rowHeight * double(c.titles.size()) +
                             MenuTableViewSource::kGroupGap);
    }
}

TEST_F(MenuViewControllerTest, GroupsEntriesInAscendingGroupsKeepingTheirOrder)
{
    MakeWindow(ui::UserInterfaceIdiom::Phone);
    MakeServices();
    auto vm = std::make_shared<TestMenuViewModel>(loggers);
    // The groups arrive as 2, 0, 1, 2, 0. Sorted by group, with the order of arrival kept inside
    // each, they become (zero-a, zero-b), (one-a), (two-a, two-b).
    vm->Entries().AddRange({MakeEntry("two-a", 2), MakeEntry("zero-a", 0, "menu-live"),
                            MakeEntry("one-a", 1), MakeEntry("two-b", 2, "", "Below"),
                            MakeEntry("zero-b", 0)});
    auto menu = ShowMenu(vm);
    // Pairs of a group number and its entries, asked of the source before the menu is opened; the
    // cells are checked for the same order afterwards.
    const auto groups = menu->Source().MenuGroupedItems();
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].first, 0);
    EXPECT_EQ(groups[1].first, 1);
    EXPECT_EQ(groups[2].first, 2);
    EXPECT_EQ(groups[0].second[0]->Title, "zero-a");
    EXPECT_EQ(groups[0].second[1]->Title, "zero-b");
    EXPECT_EQ(groups[2].second[0]->Title, "two-a");
    EXPECT_EQ(groups[2].second[1]->Title, "two-b");

    sidebar->OpenMenu(false);
    Settle();
    EXPECT_EQ(VisibleTitles(menu->Table()),
              (std::vector<std::string>{"zero-a", "zero-b", "one-a", "two-a", "two-b"}));
    // Index paths count sections, not group numbers; the two agree here because the groups are 0,
    // 1 and 2. This is "one-a", made without an icon.
    auto* noIcon = dynamic_cast<MenuTableViewCell*>(menu->Table().cellForRow({1, 0}));
    ASSERT_NE(noIcon, nullptr);
    EXPECT_TRUE(noIcon->AvatarImageView->isHidden());
    // The entry "two-b", the only one made with a subtitle.
    auto* withSubtitle = dynamic_cast<MenuTableViewCell*>(menu->Table().cellForRow({2, 1}));
    ASSERT_NE(withSubtitle, nullptr);
    EXPECT_FALSE(withSubtitle->SubtitleLabel->isHidden());
    EXPECT_EQ(withSubtitle->SubtitleLabel->numberOfLines(), 3);
}

TEST_F(MenuViewControllerTest, UnfoldsOnceOverAThirdOfASecondOnTheClock)
{
    auto vm = std::make_shared<TestMenuViewModel>(loggers);
    auto menu = ShowPhoneMenuOfThree(vm);
    auto& table = menu->Table();
    // Three entries are in the list already, yet it has no height before the first opening.
    EXPECT_DOUBLE_EQ(menu->TableHeightConstraint().constant(), 0);
    EXPECT_DOUBLE_EQ(table.frame().size.height, 0);

    sidebar->OpenMenu(true);
    // Every row, and the gap before the second group.
    const double full = table.rowHeight * 3 + MenuTableViewSource::kGroupGap;
    // The constraint has its final value as soon as the opening starts. The growth shows only in
    // the presentation, which is why the next steps read that and not the frame.
    EXPECT_DOUBLE_EQ(menu->TableHeightConstraint().constant(), full);
    // 0.15 s falls inside the third of a second; the further 0.2 s takes the clock to 0.35 s, just
    // past the end at about 0.333 s.
    advance(0.15);
    const double halfway = table.presentation().frame.size.height;
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, full);
    advance(0.2);
    window->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(table.presentation().frame.size.height, full);
    // Entries sit at the bottom of the menu on a phone.
    EXPECT_NEAR(table.frame().maxY(),
                menu->view().bounds().size.height - menu->view().layoutMargins().bottom, 1);

    // Later openings leave the height as it is.
    sidebar->CloseMenu(false);
    sidebar->OpenMenu(false);
    EXPECT_DOUBLE_EQ(menu->TableHeightConstraint().constant(), full);
}

// Once unfolded, the list takes the height of its entries as they come and go (the downloads
// entry follows its switch), so no entry is cut off and no empty row is left.
TEST_F(MenuViewControllerTest, AnUnfoldedListFollowsItsEntries)
{
    auto vm = std::make_shared<TestMenuViewModel>(loggers);
    auto menu = ShowPhoneMenuOfThree(vm);
    auto& table = menu->Table();
    // Folded, a change waits for the opening.
    vm->Entries().Insert(2, MakeEntry("before opening", 0));
    EXPECT_DOUBLE_EQ(menu->TableHeightConstraint().constant(), 0);
    sidebar->OpenMenu(false);
    Settle();
    const double gap = MenuTableViewSource::kGroupGap;
    // The new entry went in at index 2, between "b" and "c", and joined the first group: four
    // rows, but still one gap.
    EXPECT_DOUBLE_EQ(menu->TableHeightConstraint().constant(), table.rowHeight * 4 + gap);

    // The cases build on one another, as they change the same collection in turn. The titles and
    // height of a case hold only after those before it, so their order matters.
    struct Case {
        const char* change;
        std::function<void()> apply;
        std::vector<std::string> titles;
        double height;
    };
    // Index 3 puts "downloads" just before "c". Removing it moves "c" back to index 3, so the
    // second RemoveAt(3) takes "c" itself. One group is left then and the gap goes with the other:
    // 3 * rowHeight.
    const Case cases[] = {
        {"an entry comes",
         [&] { vm->Entries().Insert(3, MakeEntry("downloads", 0)); },
         {"a", "b", "before opening", "downloads", "c"},
         table.rowHeight * 5 + gap},
        {"it goes again",
         [&] { vm->Entries().RemoveAt(3); },
         {"a", "b", "before opening", "c"},
         table.rowHeight * 4 + gap},
        {"the last group goes",
         [&] { vm->Entries().RemoveAt(3); },
         {"a", "b", "before opening"},
         table.rowHeight * 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        Settle();
        // The table's frame is compared as well as the constraint, so the layout has to catch up
        // first.
        window->layoutIfNeeded();
        EXPECT_DOUBLE_EQ(menu->TableHeightConstraint().constant(), c.height);
        EXPECT_DOUBLE_EQ(table.frame().size.height, c.height);
        EXPECT_EQ(VisibleTitles(table), c.titles);
    }
}

TEST_F(MenuViewControllerTest, CentresTheEntriesOnATablet)
{
    MakeWindow(ui::UserInterfaceIdiom::Pad);
    MakeServices();
    auto vm = std::make_shared<TestMenuViewModel>(loggers);
    vm->Entries().AddRange({MakeEntry("a", 0), MakeEntry("b", 0)});
    auto menu = ShowMenu(vm);
    sidebar->OpenMenu(false);
    Settle();
    const auto& margins = menu->view().layoutMargins();
    // The middle of the space inside the margins, not of the whole view: a view 1000 high with
    // margins of 40 and 20 gives 40 + 940 / 2 = 510, not 500.
    const double middle =
        margins.top + (menu->view().bounds().size.height - margins.top - margins.bottom) / 2;
    EXPECT_NEAR(menu->Table().frame().midY(), middle, 1);
}

TEST_F(MenuViewControllerTest, AnEmptyMenuHasNoSectionsNoHeightAndNoEmptyMessage)
{
    MakeWindow(ui::UserInterfaceIdiom::Phone);
    MakeServices();
    auto menu = ShowMenu(std::make_shared<TestMenuViewModel>(loggers));
    sidebar->OpenMenu(false);
    Settle();
    EXPECT_EQ(menu->Table().numberOfSections(), 0);
    // No groups must mean no gaps. A sum that took one gap fewer than the groups would go below
    // zero here.
    EXPECT_DOUBLE_EQ(menu->TableHeightConstraint().constant(), 0);
    EXPECT_EQ(menu->Table().backgroundView(), nullptr);
}

TEST_F(MenuViewControllerTest, ATappedEntryRunsTheSelectionAndAFailureIsOnlyLogged)
{
    MakeWindow(ui::UserInterfaceIdiom::Phone);
    MakeServices();
    auto vm = std::make_shared<TestMenuViewModel>(loggers);
    vm->Entries().AddRange({MakeEntry("works", 0), MakeEntry("breaks", 1)});
    std::vector<std::string> chosen;
    // The handler holds chosen by reference, so the vector is declared before it. It throws before
    // push_back, which keeps a failed entry out of chosen.
    vm->select = std::make_shared<mvvm::Command<Entry>>([&](Entry entry) {
        if (entry->Title == "breaks")
            throw std::runtime_error("the screen could not be opened");
        chosen.push_back(entry->Title);
    });
    auto menu = ShowMenu(vm);
    sidebar->OpenMenu(false);
    Settle();
    menu->Table().userSelectRow({0, 0});
    EXPECT_EQ(chosen, std::vector<std::string>{"works"});
    EXPECT_FALSE(menu->Table().indexPathForSelectedRow().has_value()) << "deselected at once";
    // The second entry has a group of its own and so is row 0 of section 1. Its exception has to
    // end up in the log and not travel back to whoever delivers the tap.
    EXPECT_NO_THROW(menu->Table().userSelectRow({1, 0}));
    EXPECT_TRUE(loggers->Contains("the screen could not be opened"));
}

} // namespace
} // namespace tavlo::shell
