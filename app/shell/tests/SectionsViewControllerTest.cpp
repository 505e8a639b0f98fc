/*
 * Tests the section lists for live channels, films and series, and the tab screen that holds such
 * lists, against view models that the tests steer themselves. A test that reads rows makes a
 * window and services, builds a screen from a view model and those services, and shows it through
 * the root host before it touches the table. A tap then travels from the table through the view
 * model's command into its record of opened names, and the expectations read that record. The
 * window, host, services and log recorder belong to the fixture, so a test that covers several
 * devices replaces the first three on each pass.
 */
#include "ShellTestSupport.h"

#include "app/shell/sections/SectionListViewControllers.h"
#include "app/shell/sections/SectionsTabViewController.h"
#include "platform/mvvm/Command.h"
#include "platform/mvvm/PropertyRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/controllers/SplitViewController.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavlo::shell {
namespace {

// A section as the list controllers see it. They are templates over the view model, so this type
// needs no base class. An empty count means the number is not known yet, which the tests keep
// apart from a count of 0. There are no setters: a test changes a list by adding or replacing
// sections.
class TestSection {
public:
    TestSection(std::string name, std::optional<std::int32_t> count, bool skipped = false)
        : name_(std::move(name)), count_(count), skipped_(skipped)
    {}
    const std::string& Name() const { return name_; }
    std::optional<std::int32_t> Count() const { return count_; }
    bool IsSkipped() const { return skipped_; }

private:
    std::string name_;
    std::optional<std::int32_t> count_;
    bool skipped_;
};
using SectionPtr = std::shared_ptr<TestSection>;

// Gives the lists their sections, title and open command, and keeps what the command did. Changes
// reach a screen in two ways: through the observable collection itself and through property
// notifications raised by name.
class TestSectionsViewModel : public mvvm::ViewModel {
public:
    explicit TestSectionsViewModel(std::shared_ptr<base::ILoggerFactory> loggers)
        : ViewModel(std::move(loggers), nullptr),
          open_(std::make_shared<mvvm::Command<SectionPtr>>([this](SectionPtr section) {
              // The throw comes before the name is recorded, so a failed open leaves nothing in
              // opened, and a test can tell it from one that worked.
              if (section->Name() == "Broken")
                  throw std::runtime_error("the section could not be opened");
              opened.push_back(section->Name());
          }))
    {}
    mvvm::ObservableCollection<SectionPtr>& Sections() { return sections_; }
    std::shared_ptr<mvvm::ICommand> OpenSectionCommand() const { return open_; }
    const std::string& Title() const { return title_; }
    // The name raised here has to match the one registered in Properties, or a listener that looks
    // the property up by name would miss the change.
    void SetTitle(std::string title) { SetProperty(title_, std::move(title), "Title"); }
    // A new set of sections, announced as the view model announces a reload.
    void Publish(std::vector<SectionPtr> sections)
    {
        // The collection is filled before the notification goes out, so a listener that reads
        // Sections on hearing of "Sections" finds the new set and not the old one.
        sections_.ReplaceWith(std::move(sections));
        RaisePropertyChanged("Sections");
    }
    const mvvm::PropertyRegistry& Properties() const override
    {
        // Built on the first call and then shared by every instance. It extends the base registry,
        // so the inherited properties stay reachable by name beside Title.
        static const auto registry =
            mvvm::PropertyRegistry::Extending(ViewModel::Properties())
                .Add("Title", &TestSectionsViewModel::Title, &TestSectionsViewModel::SetTitle);
        return registry;
    }

    // Names in the order they were opened, repeats included, so comparing with a one-element
    // vector also proves that nothing was opened twice.
    std::vector<std::string> opened;

private:
    mvvm::ObservableCollection<SectionPtr> sections_;
    std::shared_ptr<mvvm::ICommand> open_;
    std::string title_;
};

// A tab screen's view model that chooses the tab to show.
class ChoosingHost : public mvvm::ViewModel {
public:
    static constexpr const char* kSelectedTabProperty = "SelectedTab";
    using ViewModel::ViewModel;
    std::int32_t SelectedTab() const { return selected_; }
    // The index is not checked against the number of tabs. That lets a test hand the tab screen an
    // index it does not have, such as 5 with three tabs.
    void Choose(std::int32_t index) { SetProperty(selected_, index, kSelectedTabProperty); }

private:
    // Starts at an index that no tab has, so no tab counts as chosen until Choose is called.
    std::int32_t selected_ = -1;
};

using LiveList = LiveSectionsViewController<TestSectionsViewModel>;
using FilmList = VodSectionsViewController<TestSectionsViewModel>;
using SeriesList = TvSerieSectionsViewController<TestSectionsViewModel>;

class SectionsViewControllerTest : public testing::ShellScreenTest {
protected:
    // The three counts cover the wordings of a subtitle: 12 for the plural, 1 for the singular and
    // an empty count for a number still unknown. Tests rely on the order, News in row 0, Sport in
    // row 1 and Kids in row 2. Each call makes a new view model, so opened starts empty.
    std::shared_ptr<TestSectionsViewModel> MakeViewModel()
    {
        auto vm = std::make_shared<TestSectionsViewModel>(loggers);
        vm->Sections().AddRange({std::make_shared<TestSection>("News", 12),
                                 std::make_shared<TestSection>("Sport", 1),
                                 std::make_shared<TestSection>("Kids", std::nullopt)});
        return vm;
    }
    // The index path is {section, row}, and these tables are read in section 0. The cast gives
    // access to the labels of the section cell and yields null for a cell of another type.
    SectionTableViewCell* Row(ui::TableView& table, int row)
    {
        return dynamic_cast<SectionTableViewCell*>(table.cellForRow({0, row}));
    }
    // The live list as the primary column of a split view, as on a tablet.
    std::shared_ptr<LiveList> ShowInSplit(std::shared_ptr<TestSectionsViewModel> vm)
    {
        auto list = std::make_shared<LiveList>(vm, ScreenServices(services.get()));
        auto split = std::make_shared<ui::SplitViewController>();
        // The list comes first and so takes the primary column; a plain controller fills the
        // detail column. The split view is what gets shown, while the caller receives the list,
        // the object under test.
        split->setViewControllers({list, std::make_shared<ui::ViewController>()});
        Show(split);
        return list;
    }
};

TEST_F(SectionsViewControllerTest, ShowsEachSectionWithItsCount)
{
    MakeWindow(ui::UserInterfaceIdiom::Phone);
    MakeServices();
    auto vm = MakeViewModel();
    vm->SetTitle("My playlist");
    auto list = std::make_shared<FilmList>(vm, ScreenServices(services.get()));
    Show(list);
    auto& table = list->Table();
    // An assertion and not an expectation, because the lines below follow the pointer that Row
    // returns.
    ASSERT_EQ(table.numberOfRowsInSection(0), 3);
    EXPECT_EQ(Row(table, 0)->TitleLabel->text(), "News");
    EXPECT_EQ(Row(table, 0)->SubtitleLabel->text(), "12 films");
    EXPECT_EQ(list->navigationItem().title(), "My playlist");

    // The list is already on screen here, so the fourth row can appear only if the list follows
    // changes of the collection. The layout pass lets the table take in the change before its
    // cells are read.
    vm->Sections().Add(std::make_shared<TestSection>("Music", 40));
    window->layoutIfNeeded();
    ASSERT_EQ(table.numberOfRowsInSection(0), 4);
    EXPECT_EQ(Row(table, 3)->TitleLabel->text(), "Music");
}

TEST_F(SectionsViewControllerTest, CountsInTheUnitOfItsListsContent)
{
    using Subtitles = std::vector<std::string>;
    MakeWindow(ui::UserInterfaceIdiom::Phone);
    MakeServices();
    // Rows of 12, 1 and a count still unknown: only the live list has a text for the last.
    const auto subtitles = [this](const auto& list) {
        // Showing a list replaces the root shown before it, so one window serves the three lists
        // in turn. The parameter is generic because the lists are different template types.
        Show(list);
        auto& table = list->Table();
        Subtitles texts;
        for (int row = 0; row < table.numberOfRowsInSection(0); ++row)
            texts.push_back(Row(table, row)->SubtitleLabel->text());
        return texts;
    };
    const ScreenServices screen(services.get());
    EXPECT_EQ(subtitles(std::make_shared<LiveList>(MakeViewModel(), screen)),
              (Subtitles{"12 channels", "1 channel", "No channels"}));
    EXPECT_EQ(subtitles(std::make_shared<FilmList>(MakeViewModel(), screen)),
              (Subtitles{"12 films", "1 film", ""}));
    EXPECT_EQ(subtitles(std::make_shared<SeriesList>(MakeViewModel(), screen)),
              (Subtitles{"12 episodes", "1 episode", ""}));
}

TEST_F(SectionsViewControllerTest, ATappedRowOpensItsSectionAndStaysSelectedOnlyOnATablet)
{
    for (auto idiom : {ui::UserInterfaceIdiom::Phone, ui::UserInterfaceIdiom::Pad}) {
        const bool tablet = idiom == ui::UserInterfaceIdiom::Pad;
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        // Replaces the window and host of the pass before, so the second idiom starts without the
        // first one's screen or selection.
        MakeWindow(idiom);
        MakeServices();
        auto vm = MakeViewModel();
        auto list = std::make_shared<FilmList>(vm, ScreenServices(services.get()));
        Show(list);
        list->Table().userSelectRow({0, 1});
        EXPECT_EQ(vm->opened, std::vector<std::string>{"Sport"});
        // The expected value is the flag itself: on a tablet the row must stay selected, on a
        // phone the selection must be gone after the tap.
        EXPECT_EQ(list->Table().indexPathForSelectedRow().has_value(), tablet);
    }
}

TEST_F(SectionsViewControllerTest, AFailingOpenIsLoggedAndTheListGoesOn)
{
    MakeWindow(ui::UserInterfaceIdiom::Phone);
    MakeServices();
    auto vm = MakeViewModel();
    // Inserting at 0 moves News down to row 1, which is why the second tap below expects News.
    vm->Sections().Insert(0, std::make_shared<TestSection>("Broken", 3));
    auto list = std::make_shared<FilmList>(vm, ScreenServices(services.get()));
    Show(list);
    // The command throws inside the tap. The exception must end up in the log and not leave the
    // table, and a later tap must still work.
    EXPECT_NO_THROW(list->Table().userSelectRow({0, 0}));
    EXPECT_TRUE(loggers->Contains("the section could not be opened"));
    list->Table().userSelectRow({0, 1});
    EXPECT_EQ(vm->opened, std::vector<std::string>{"News"});
}

TEST_F(SectionsViewControllerTest, TheLiveListOpensTheFirstSectionWorthShowingBesideADetailColumn)
{
    MakeWindow(ui::UserInterfaceIdiom::Pad);
    MakeServices();
    auto vm = std::make_shared<TestSectionsViewModel>(loggers);
    auto list = ShowInSplit(vm);
    // Checks the premise first. In a compact width the list is expected to open nothing, so
    // without this check a wrong window size would look like a fault in the choice of section.
    ASSERT_EQ(list->splitViewController()->traitCollection().horizontalSizeClass,
              ui::UserInterfaceSizeClass::Regular);
    // The list was shown with no sections, so the opening has to follow from this call. Empty is
    // marked as skipped and passed over, Films is the first one left, and Kids must stay closed
    // although it qualifies too.
    vm->Publish({std::make_shared<TestSection>("Empty", 0, true),
                 std::make_shared<TestSection>("Films", 8),
                 std::make_shared<TestSection>("Kids", 2)});
    EXPECT_EQ(vm->opened, std::vector<std::string>{"Films"});
}

TEST_F(SectionsViewControllerTest, TheLiveListOpensNothingByItselfWhenItShouldNot)
{
    struct Case {
        const char* name;
        ui::UserInterfaceIdiom idiom;
        double width;
        bool inSplit;
        bool allSkipped;
    };
    // The first two cases have sections worth opening but no regular-width split view around the
    // list. The third has the wide split view of the test above and only marks its sections as
    // skipped, so that mark alone must hold the opening back.
    const Case cases[] = {
        {"phone without split view", ui::UserInterfaceIdiom::Phone, 390, false, false},
        {"compact split view", ui::UserInterfaceIdiom::Phone, 375, true, false},
        {"every section skipped", ui::UserInterfaceIdiom::Pad, 1180, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeWindow(c.idiom, c.width);
        MakeServices();
        auto vm = std::make_shared<TestSectionsViewModel>(loggers);
        std::shared_ptr<LiveList> list;
        if (c.inSplit) {
            list = ShowInSplit(vm);
        } else {
            list = std::make_shared<LiveList>(vm, ScreenServices(services.get()));
            Show(list);
        }
        // Both sections get the same flag. With allSkipped false, A would be opened in a
        // regular-width split view, so an empty record shows that the layout prevented it.
        vm->Publish({std::make_shared<TestSection>("A", 1, c.allSkipped),
                     std::make_shared<TestSection>("B", 2, c.allSkipped)});
        EXPECT_TRUE(vm->opened.empty());
    }
}

TEST_F(SectionsViewControllerTest, TabItemsNameTheirKindAndAreEmptyWithoutTexts)
{
    MakeServices();
    auto vm = MakeViewModel();
    // The controllers live on the stack and are never shown, and no window is made. Tab title,
    // icon name and tab item must therefore be ready once the constructor has run.
    LiveList live(vm, ScreenServices(services.get()));
    EXPECT_EQ(live.TabTitle(), std::optional<std::string>("Live TV"));
    EXPECT_EQ(live.TabIconName(), "tab-live");
    EXPECT_EQ(live.TabSelectedIconName(), live.TabIconName());
    EXPECT_EQ(live.tabBarItem().title, "Live TV");
    EXPECT_NE(live.tabBarItem().image, nullptr);
    FilmList films(vm, ScreenServices(services.get()));
    EXPECT_EQ(films.TabTitle(), std::optional<std::string>("Films"));
    TvSerieSectionsViewController<TestSectionsViewModel> series(vm, ScreenServices(services.get()));
    EXPECT_EQ(series.TabTitle(), std::optional<std::string>("Series"));

    // Without a provider there is no text service to ask. TabTitle then reports no value, and the
    // tab item turns that into an empty title.
    LiveList untitled(vm, ScreenServices(nullptr));
    EXPECT_EQ(untitled.TabTitle(), std::nullopt);
    EXPECT_EQ(untitled.tabBarItem().title, "");
}

TEST_F(SectionsViewControllerTest, TheTabScreenTakesItsTitleFromTheViewModel)
{
    MakeWindow(ui::UserInterfaceIdiom::Phone);
    MakeServices();
    auto vm = MakeViewModel();
    vm->SetTitle("Demo playlist");
    // The tab screen gets its title through this function, so it need not know how a view model
    // names its title. The function takes a reference, which is why the case without a view model
    // below must come out untitled without calling it.
    auto titleOf = [](const TestSectionsViewModel& m) -> std::optional<std::string> {
        return m.Title();
    };
    auto tabs = std::make_shared<SectionsTabViewController<TestSectionsViewModel>>(
        vm, ScreenServices(services.get()), titleOf);
    // Asking for the view is enough here: the title is read after it, and nothing needs to be on
    // screen.
    tabs->view();
    EXPECT_EQ(tabs->title(), "Demo playlist");
    auto none = std::make_shared<SectionsTabViewController<TestSectionsViewModel>>(
        nullptr, ScreenServices(), titleOf);
    none->view();
    EXPECT_EQ(none->title(), "");
}

TEST_F(SectionsViewControllerTest, TheTabScreenShowsTheTabItsViewModelChooses)
{
    MakeWindow(ui::UserInterfaceIdiom::Phone);
    MakeServices();
    auto host = std::make_shared<ChoosingHost>(loggers, nullptr);
    // No title function is passed, so the titles expected below can come only from the tab items.
    auto tabs = std::make_shared<SectionsTabViewController<ChoosingHost>>(
        host, ScreenServices(services.get()), nullptr);
    Show(tabs);
    std::vector<std::shared_ptr<ui::ViewController>> lists;
    for (const char* kind : {"Live TV", "Films", "Series"}) {
        lists.push_back(std::make_shared<ui::ViewController>());
        lists.back()->tabBarItem().title = kind;
    }
    // The tabs are set after the screen is shown, as plain controllers carrying just a title.
    // Index 2 is then Series, and index 5 lies beyond the last tab.
    tabs->setViewControllers(lists);
    EXPECT_EQ(tabs->selectedIndex(), 0);
    host->Choose(2);
    EXPECT_EQ(tabs->selectedIndex(), 2);
    EXPECT_EQ(tabs->title(), "Series");
    // A tab that is not there changes nothing.
    host->Choose(5);
    EXPECT_EQ(tabs->selectedIndex(), 2);
    // The user's choice titles the screen too.
    tabs->tabBar().onSelect(1);
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(tabs->title(), "Films");
}

} // namespace
} // namespace tavlo::shell
