#include "LibraryTestSupport.h"

#include "app/catalogue/downloads/MovieDownloadCollectionViewCell.h"
#include "app/catalogue/downloads/MovieDownloadsViewController.h"
#include "core/app/texts/TextService.h"
#include "platform/ui/Label.h"
#include "platform/ui/controllers/TabBar.h"
#include "platform/ui/controllers/TabBarController.h"
#include "ui/kit/lists/ListStateHelpers.h"

#include <functional>

namespace tavlo::catalogue {
namespace {

using MovieItem = MovieDownloadsViewController::Item;

// The film downloads' view model as the screen sees it: rows, an editing flag, three toolbar
// commands and a share request.
class FilmDownloadsStandIn : public mvvm::ViewModel {
public:
    FilmDownloadsStandIn(std::shared_ptr<base::ILoggerFactory> logs)
        : ViewModel(std::move(logs), nullptr)
    {}
    // The screen is given the address of this collection, so changes made here after the screen is
    // shown reach it as well.
    mvvm::ObservableCollection<MovieItem> Items;
    bool IsEditing() const { return editing_; }
    // The name passed here has to match the one in Properties and in the bindings'
    // EditingProperty, or the screen would not learn of the change.
    void SetIsEditing(bool value) { SetProperty(editing_, value, "IsEditing"); }
    // Carries the films to share with it; they need not be in Items.
    base::Event<const std::vector<MovieItem>&> ShareRequested;
    const mvvm::PropertyRegistry& Properties() const override
    {
        // Built once, on first use, on top of the base class's properties, so those stay reachable
        // by name too.
        static const auto registry = mvvm::PropertyRegistry::Extending(ViewModel::Properties())
                                         .Add("IsEditing", &FilmDownloadsStandIn::IsEditing);
        return registry;
    }

private:
    bool editing_ = false;
};

class MovieDownloadsViewControllerTest : public testing::LibraryScreenTest {
protected:
    // Call it after filling the rows or before; the tests do both. Without a background the
    // style's colour stays unset.
    std::shared_ptr<MovieDownloadsViewController>
    MakeScreen(std::optional<ui::Color> background = std::nullopt)
    {
        MovieDownloadsViewController::Bindings bindings;
        bindings.ViewModel = vm;
        bindings.Items = &vm->Items;
        bindings.SelectionCommand = select;
        bindings.EditingProperty = "IsEditing";
        // The callbacks hold their own shared pointer, so they do not depend on the fixture's
        // member.
        auto model = vm;
        bindings.SetEditing = [model](bool editing) { model->SetIsEditing(editing); };
        // The order fixes the toolbar positions: button 0 removes, button 1 shares and button 2
        // retries. Tests below address the buttons by these indexes.
        bindings.ToolbarCommands = {remove, share, retry};
        bindings.SubscribeShareRequest = [model](auto handler) {
            return model->ShareRequested.Subscribe(std::move(handler));
        };
        // The application's own texts: the edit button's titles come from them.
        LibraryStyle style;
        style.Texts = app::CreateTextService();
        style.BackgroundColor = background;
        auto screen = std::make_shared<MovieDownloadsViewController>(bindings, style);
        // Takes the place of a real share sheet. Both vectors grow together, so anchors[i] belongs
        // to shared[i].
        screen->SetSharePresenter([this](const std::filesystem::path& path, ui::View* anchor) {
            shared.push_back(path);
            anchors.push_back(anchor);
        });
        return screen;
    }

    // The screen as the first tab of a tab screen.
    std::shared_ptr<MovieDownloadsViewController> ShowInTabs()
    {
        auto screen = MakeScreen();
        tabs = std::make_shared<ui::TabBarController>();
        // The plain second controller gives the tests another tab to switch to.
        tabs->setViewControllers({screen, std::make_shared<ui::ViewController>()});
        Show(tabs);
        return screen;
    }

    // The section kinds from top to bottom. A kind is not an index: with only finished films, kind
    // 1 is section 0.
    static std::vector<int> Kinds(MovieDownloadsViewController& screen)
    {
        std::vector<int> kinds;
        for (const auto& section : screen.Source().Sections())
            kinds.push_back(section.Kind);
        return kinds;
    }

    // Base class members are initialised first, so logs is ready to be used here.
    std::shared_ptr<FilmDownloadsStandIn> vm = std::make_shared<FilmDownloadsStandIn>(logs);
    std::shared_ptr<testing::RecordingCommand> select =
        std::make_shared<testing::RecordingCommand>();
    std::shared_ptr<testing::RecordingCommand> remove =
        std::make_shared<testing::RecordingCommand>();
    std::shared_ptr<testing::RecordingCommand> share =
        std::make_shared<testing::RecordingCommand>();
    std::shared_ptr<testing::RecordingCommand> retry =
        std::make_shared<testing::RecordingCommand>();
    // Stays null unless a test calls ShowInTabs. Declared after vm, so it lets go of its screens
    // before vm is released.
    std::shared_ptr<ui::TabBarController> tabs;
    std::vector<std::filesystem::path> shared;
    // Plain pointers, good for comparing only while the screen that owns the views is alive.
    std::vector<ui::View*> anchors;
};

// Sections come in the order of their kind and a kind without films gets no section: states 4 and
// 2 give kinds 0 and 2, with nothing between them. A film without a download record is placed in a
// section too.
TEST_F(MovieDownloadsViewControllerTest, GroupsFilmsByDownloadState)
{
    struct Case {
        std::vector<std::optional<std::int32_t>> states;
        std::vector<int> kinds;
        std::vector<std::size_t> counts;
    };
    const Case cases[] = {
        {{2, 0}, {0}, {2}},
        {{3, 3}, {1}, {2}},
        {{5, 3, 1, 4, std::nullopt, 9}, {0, 1, 2}, {3, 1, 2}},
        {{4, 2}, {0, 2}, {1, 1}},
    };
    for (const auto& c : cases) {
        // The cases share one view model, so rows of the case before have to go first.
        vm->Items.Clear();
        int n = 0;
        for (const auto& state : c.states)
            vm->Items.Add(Film("Film " + std::to_string(n++), state));
        auto screen = MakeScreen();
        Show(screen);
        EXPECT_EQ(Kinds(*screen), c.kinds);
        for (std::size_t i = 0; i < c.counts.size(); ++i)
            EXPECT_EQ(screen->Source().Sections()[i].Items.size(), c.counts[i]);
        // The collection view has to agree with the source, or it would ask for sections that are
        // not there.
        EXPECT_EQ(screen->Collection().numberOfSections(), int(c.kinds.size()));
    }
    // States 0 and 2 share the first section, the one with state 0 first.
    vm->Items.Clear();
    auto later = Film("Later", 2);
    auto first = Film("First", 0);
    // Added in the reverse of the expected order, so keeping the insertion order would fail the
    // check.
    vm->Items.AddRange({later, first});
    auto screen = MakeScreen();
    Show(screen);
    EXPECT_EQ(screen->Source().Sections()[0].Items, (std::vector<MovieItem>{first, later}));
}

// A section's title is readable on the palette's background: light on dark, dark on light.
TEST_F(MovieDownloadsViewControllerTest, SectionTitlesStandOutFromTheBackground)
{
    struct Case {
        ui::Color background;
        bool light;
    };
    const Case cases[] = {{ui::Color::rgba8(18, 18, 20), true},
                          {ui::Color::rgba8(242, 242, 247), false}};
    for (const auto& c : cases) {
        vm->Items.Clear();
        vm->Items.Add(Film("Done", 3));
        auto screen = MakeScreen(c.background);
        Show(screen);
        ui::Label* title = nullptr;
        // Walks the whole view tree, as the header label has no accessor used here. It is a
        // std::function because the lambda has to call itself.
        std::function<void(ui::View&)> find = [&](ui::View& view) {
            if (auto* label = dynamic_cast<ui::Label*>(&view);
                label && label->text() == "Downloaded")
                title = label;
            for (const auto& child : view.subviews())
                find(*child);
        };
        find(screen->Collection());
        ASSERT_NE(title, nullptr);
        const auto colour = title->textColor();
        // With channels from 0 to 1 the sum runs from 0 for black to 3 for white, and 1.5 is the
        // middle.
        const double sum = colour.red + colour.green + colour.blue;
        EXPECT_EQ(sum > 1.5, c.light) << sum;
    }
}

TEST_F(MovieDownloadsViewControllerTest, NoDownloadsShowTheEmptyMessage)
{
    auto screen = MakeScreen();
    Show(screen);
    EXPECT_TRUE(screen->Source().Sections().empty());
    EXPECT_TRUE(kit::ListStateHelpers::IsShowingEmptyState(screen->Collection()));
    // Added while the screen is showing: the empty message has to go without a new screen or
    // another layout call.
    vm->Items.Add(Film("Harbour Lights", 3));
    EXPECT_FALSE(kit::ListStateHelpers::IsShowingEmptyState(screen->Collection()));
}

TEST_F(MovieDownloadsViewControllerTest, TicksStayWithTheirFilmWhenTheGridRegroups)
{
    auto running = Film("Running", 2);
    auto done = Film("Done", 3);
    auto other = Film("Other", 2);
    // Section 0 now holds Running and Other, section 1 holds Done.
    vm->Items.AddRange({running, done, other});
    auto screen = ShowInTabs();
    auto& source = screen->Source();
    screen->ToggleEditing();
    ASSERT_TRUE(source.IsEditing());

    // Tick the first film of the first section.
    ASSERT_EQ(source.ItemAt({0, 0}), running);
    // Called directly, as a tap would. While editing it both sets the tick and runs the selection
    // command with the film.
    source.didSelectItem(screen->Collection(), {0, 0});
    EXPECT_TRUE(source.IsTicked(running));
    ASSERT_EQ(select->Runs.size(), 1u);
    EXPECT_EQ(std::any_cast<MovieItem>(select->Runs[0]), running);

    // The download finishes: the film moves to the finished section, its tick with it, and
    // the film that now takes its place is not ticked.
    running->OnTransferStatusChanged(3);
    // The status is changed before the move, so the regrouping sees state 3. Running, Done, Other
    // becomes Done, Other, Running, which leaves Other alone in section 0 and the two finished
    // films in section 1.
    vm->Items.Move(0, 2);
    ASSERT_EQ(source.ItemAt({0, 0}), other);
    EXPECT_FALSE(source.IsTicked(other));
    EXPECT_TRUE(source.IsTicked(running));
    EXPECT_EQ(source.TickedItems(), std::vector<MovieItem>{running});
    // Cells are made during layout, so the regrouped section needs one before its cells can be
    // read.
    Settle();
    for (int row = 0; row < 2; ++row) {
        auto* cell = dynamic_cast<MovieDownloadCollectionViewCell*>(
            screen->Collection().cellForItem({1, row}));
        ASSERT_TRUE(cell);
        // Compared by film rather than by row, so the check holds in whichever order the two
        // finished films stand.
        EXPECT_EQ(cell->IsTicked(), source.ItemAt({1, row}) == running);
    }

    // A film that leaves the list takes its tick along.
    vm->Items.RemoveItems({running});
    EXPECT_TRUE(source.TickedItems().empty());
}

TEST_F(MovieDownloadsViewControllerTest, EditModeShowsTheToolbarOverTheTabBarAndClearsTicks)
{
    // Both films are finished, so they share section 0 and the path {0, 1} is the second one.
    vm->Items.AddRange({Film("One", 3), Film("Two", 3)});
    auto screen = ShowInTabs();
    auto& toolbar = screen->EditToolbar();
    // Attached to the tab screen once this screen is its tab, hidden until editing.
    EXPECT_EQ(toolbar.superview(), &tabs->view());
    EXPECT_TRUE(toolbar.isHidden());
    EXPECT_EQ(tabs->navigationItem().rightBarButtonItems().size(), 1u);
    EXPECT_EQ(screen->EditButton().title(), "Edit");

    screen->ToggleEditing();
    Settle();
    EXPECT_TRUE(vm->IsEditing());
    EXPECT_FALSE(toolbar.isHidden());
    EXPECT_EQ(screen->EditButton().title(), "Done");
    // The toolbar covers exactly the tab bar's place, which is known only after the layout above.
    ui::testing::ExpectRectNear(toolbar.frame(), tabs->tabBar().frame());

    screen->Source().didSelectItem(screen->Collection(), {0, 1});
    EXPECT_EQ(screen->Source().TickedItems().size(), 1u);
    screen->ToolbarButtons()[0]->trigger();
    EXPECT_EQ(remove->Runs.size(), 1u);

    // The view model leaving edit mode clears the ticks and hides the toolbar.
    vm->SetIsEditing(false);
    EXPECT_TRUE(toolbar.isHidden());
    EXPECT_TRUE(screen->Source().TickedItems().empty());
    // Editing again shows whether old ticks come back.
    screen->ToggleEditing();
    Settle();
    for (int row = 0; row < 2; ++row) {
        auto* cell = dynamic_cast<MovieDownloadCollectionViewCell*>(
            screen->Collection().cellForItem({0, row}));
        ASSERT_TRUE(cell);
        // The mark's visibility follows edit mode while IsTicked follows the film, so a visible
        // mark can be unticked.
        EXPECT_FALSE(cell->CheckMark->isHidden());
        EXPECT_FALSE(cell->IsTicked());
    }
}

// The toolbar sits in the tab screen's view, not in the screen's own, so it has to be taken out
// both on a tab change and when the screen is dropped for good.
TEST_F(MovieDownloadsViewControllerTest, TheToolbarLeavesWithTheScreen)
{
    // The block below ends the test's own shared pointer; with that one alive the screen could not
    // expire.
    std::weak_ptr<MovieDownloadsViewController> gone;
    {
        auto screen = ShowInTabs();
        gone = screen;
        EXPECT_EQ(screen->EditToolbar().superview(), &tabs->view());
        // Another tab: the toolbar and the edit button go.
        tabs->setSelectedIndex(1);
        Settle();
        EXPECT_FALSE(screen->EditToolbar().superview());
        EXPECT_TRUE(tabs->navigationItem().rightBarButtonItems().empty());
        tabs->setSelectedIndex(0);
        Settle();
        EXPECT_EQ(screen->EditToolbar().superview(), &tabs->view());
    }
    // The tab screen drops this screen: nothing of it stays in the tab screen's view.
    tabs->setViewControllers({std::make_shared<ui::ViewController>()});
    Settle();
    EXPECT_TRUE(gone.expired());
    // The screen is gone and cannot be asked for its toolbar, so the search goes by type.
    for (const auto& view : tabs->view().subviews())
        EXPECT_FALSE(dynamic_cast<ui::Toolbar*>(view.get()));
}

TEST_F(MovieDownloadsViewControllerTest, SharesOnlyFilmsWithAStoredFile)
{
    auto screen = ShowInTabs();
    auto withFile = Film("Kept", 3, "/films/kept.mp4");
    auto withoutFile = Film("Lost", 5);
    // With no stored file among the films the presenter is not called at all.
    vm->ShareRequested.Raise({withoutFile});
    EXPECT_TRUE(shared.empty());
    vm->ShareRequested.Raise({withoutFile, withFile});
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0], "/films/kept.mp4");
    // The share sheet is anchored to the share button, at index 1 in the toolbar.
    EXPECT_EQ(anchors[0], screen->ToolbarButtons()[1]->view());
}

} // namespace
} // namespace tavlo::catalogue
