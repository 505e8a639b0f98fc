/*
 * Drives the downloads screen with a live item collection, recording commands and a share event,
 * then checks its sections, row actions and shared paths. The fixture owns all of these and
 * ShowScreen binds them to a new screen, so a test changes the fixture's members and reads back
 * what the screen did. Items go into the collection before the screen is shown, while a share
 * request is raised on a screen already showing.
 */
#include "LibraryTestSupport.h"

#include "app/catalogue/downloads/ProgrammeDownloadsViewController.h"
#include "ui/kit/lists/ListStateHelpers.h"

namespace tavlo::catalogue {
namespace {

using ProgrammeItem = ProgrammeDownloadsViewController::Item;

class ProgrammeDownloadsViewControllerTest : public testing::LibraryScreenTest {
protected:
    // The screen gets the address of items and lambdas that capture this, so the fixture has to
    // outlive any use of them.
    std::shared_ptr<ProgrammeDownloadsViewController> ShowScreen()
    {
        auto vm = std::make_shared<mvvm::ViewModel>(logs, nullptr);
        ProgrammeDownloadsViewController::Bindings bindings;
        bindings.ViewModel = vm;
        bindings.Items = &items;
        bindings.SelectionCommand = select;
        bindings.SwipeCommand = swipe;
        bindings.SubscribeShareRequest = [this](auto handler) {
            return shareRequested.Subscribe(std::move(handler));
        };
        auto screen = std::make_shared<ProgrammeDownloadsViewController>(bindings, LibraryStyle{});
        // Paths are recorded here in place of a share dialog, so a test can tell "not called" from
        // "called with this path".
        screen->SetSharePresenter(
            [this](const std::filesystem::path& path, ui::View*) { shared.push_back(path); });
        Show(screen);
        return screen;
    }

    // One count per section, so comparing with a four-element list also checks the number of
    // sections.
    static std::vector<int> RowCounts(ProgrammeDownloadsViewController& screen)
    {
        std::vector<int> counts;
        for (int section = 0; section < screen.Table().numberOfSections(); ++section)
            counts.push_back(screen.Table().numberOfRowsInSection(section));
        return counts;
    }

    mvvm::ObservableCollection<ProgrammeItem> items;
    base::Event<const std::vector<ProgrammeItem>&> shareRequested;
    std::shared_ptr<testing::RecordingCommand> select =
        std::make_shared<testing::RecordingCommand>();
    std::shared_ptr<testing::RecordingCommand> swipe =
        std::make_shared<testing::RecordingCommand>();
    std::vector<std::filesystem::path> shared;
};

TEST_F(ProgrammeDownloadsViewControllerTest, FourSectionsByStateWithTitlesOnlyWhenFilled)
{
    struct Case {
        std::vector<std::optional<std::int32_t>> states;
        std::vector<int> rows;
    };
    // In the last case six items give four rows. State 3 goes to section 2 and state 1 to section
    // 3, as in the cases above it, so some of the other states must be left out of the table
    // altogether.
    const Case cases[] = {
        {{}, {0, 0, 0, 0}},
        {{3}, {0, 0, 1, 0}},
        {{1, 4, 5}, {0, 0, 0, 3}},
        {{0, 2, 3, 1, 6, std::nullopt}, {1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        // The collection is shared by all the cases; without clearing it, rows of the previous
        // case would add to the counts.
        items.Clear();
        int n = 0;
        for (const auto& state : c.states)
            items.Add(Programme("Show " + std::to_string(n++), state));
        auto screen = ShowScreen();
        EXPECT_EQ(screen->Table().numberOfSections(), 4);
        EXPECT_EQ(RowCounts(*screen), c.rows);
        // An unfilled section has to return no title at all, because has_value() would also be
        // true for an empty string.
        for (int section = 0; section < 4; ++section)
            EXPECT_EQ(
                screen->Source().titleForHeaderInSection(screen->Table(), section).has_value(),
                c.rows[std::size_t(section)] > 0);
        const bool empty = std::all_of(c.rows.begin(), c.rows.end(), [](int r) { return r == 0; });
        EXPECT_EQ(kit::ListStateHelpers::IsShowingEmptyState(screen->Table()), empty);
    }
}

TEST_F(ProgrammeDownloadsViewControllerTest, KeepsTheCollectionsOrderAndActsOnTheRowShown)
{
    auto first = Programme("First", 3);
    auto between = Programme("Between", 0);
    auto second = Programme("Second", 3);
    // An item of another section sits between the two, so row 1 of section 2 is index 2 in the
    // collection. Using the row as a collection index would act on Between.
    items.AddRange({first, between, second});
    auto screen = ShowScreen();
    auto& source = screen->Source();
    EXPECT_EQ(source.ItemsIn(2), (std::vector<ProgrammeItem>{first, second}));

    screen->Table().userSelectRow({2, 1});
    ASSERT_EQ(select->Runs.size(), 1u);
    EXPECT_EQ(std::any_cast<ProgrammeItem>(select->Runs[0]), second);
    // The selection is dropped after the tap, so the row does not stay highlighted.
    EXPECT_FALSE(screen->Table().indexPathForSelectedRow());

    auto actions = source.trailingSwipeActionsConfiguration(screen->Table(), {0, 0});
    ASSERT_TRUE(actions);
    ASSERT_EQ(actions->actions.size(), 1u);
    ui::View anchor;
    actions->actions[0]->perform(anchor, [](bool) {});
    ASSERT_EQ(swipe->Runs.size(), 1u);
    EXPECT_EQ(std::any_cast<ProgrammeItem>(swipe->Runs[0]), between);
}

TEST_F(ProgrammeDownloadsViewControllerTest, SharesExactlyTheFilesThatExist)
{
    // The returned pointer is not kept: the test relies on the shown screen staying alive to
    // answer the event.
    ShowScreen();
    auto recorded = Programme("Recorded", 3, "/recordings/news.ts");
    auto failed = Programme("Failed", 5);
    // This item has no file path, and with nothing left to share the presenter is not called.
    shareRequested.Raise({failed});
    EXPECT_TRUE(shared.empty());
    shareRequested.Raise({recorded, failed});
    EXPECT_EQ(shared, std::vector<std::filesystem::path>{"/recordings/news.ts"});
}

} // namespace
} // namespace tavlo::catalogue
