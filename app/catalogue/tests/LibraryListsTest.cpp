/*
 * Tests the library's list and grid screens through a shared fixture that supplies items and
 * recording commands. Each test builds its screens from Bindings or a style, shows them where
 * layout or selection matters, and then checks the commands, poster widths or titles that result.
 * The fixture's item list and commands are shared by all the screens within one test, so a test
 * that loops over cases has to reset what it counts.
 */
#include "LibraryTestSupport.h"

#include "app/catalogue/library/LibraryTabViewController.h"
#include "app/catalogue/recents/LibraryLiveListViewController.h"
#include "app/catalogue/recents/LibraryPosterGridViewController.h"
#include "platform/mvvm/ResourceManager.h"
#include "platform/mvvm/TextProvider.h"

namespace tavlo::catalogue {
namespace {

using LibraryItem = LibraryListBindings::Item;

class LibraryListsTest : public testing::LibraryScreenTest {
protected:
    // Each call makes a new view model but points at the same items and commands. Items is a plain
    // pointer to the fixture's member, so a screen must not use it after the fixture is gone. The
    // extra command is filled in for every screen, which leaves it to the screen to decide whether
    // it binds it.
    LibraryListBindings Bindings()
    {
        LibraryListBindings bindings;
        bindings.ViewModel = std::make_shared<mvvm::ViewModel>(logs, nullptr);
        bindings.Items = &items;
        bindings.OpenCommand = open;
        bindings.ExtraCommand = extra;
        return bindings;
    }

    mvvm::ObservableCollection<LibraryItem> items;
    std::shared_ptr<testing::RecordingCommand> open = std::make_shared<testing::RecordingCommand>();
    std::shared_ptr<testing::RecordingCommand> extra =
        std::make_shared<testing::RecordingCommand>();
};

TEST_F(LibraryListsTest, EachFamilyAndKindBindsItsOwnCommands)
{
    struct Case {
        LibraryFamily family;
        LibraryKind kind;
        LibraryExtraCommand extra;
    };
    // The full grid of three families and three kinds. The live lists have an extra command just
    // for recents, as a second swipe action; among the posters, favourite films are the one case
    // without a third command.
    const Case cases[] = {
        {LibraryFamily::Recents, LibraryKind::LiveTv, LibraryExtraCommand::SecondSwipeAction},
        {LibraryFamily::Recents, LibraryKind::Films, LibraryExtraCommand::ThirdCommand},
        {LibraryFamily::Recents, LibraryKind::Series, LibraryExtraCommand::ThirdCommand},
        {LibraryFamily::Favourites, LibraryKind::LiveTv, LibraryExtraCommand::None},
        {LibraryFamily::Favourites, LibraryKind::Films, LibraryExtraCommand::None},
        {LibraryFamily::Favourites, LibraryKind::Series, LibraryExtraCommand::ThirdCommand},
        {LibraryFamily::NewEntries, LibraryKind::LiveTv, LibraryExtraCommand::None},
        {LibraryFamily::NewEntries, LibraryKind::Films, LibraryExtraCommand::ThirdCommand},
        {LibraryFamily::NewEntries, LibraryKind::Series, LibraryExtraCommand::ThirdCommand},
    };
    // Two items, so that choosing the second shows that the index is respected and not just the
    // first item opened.
    items.AddRange({Film("First"), Film("Second")});
    for (const auto& c : cases) {
        // Family and kind are packed into one number for the failure message: family value 2 with
        // kind value 1 prints 21.
        SCOPED_TRACE(int(c.family) * 10 + int(c.kind));
        EXPECT_EQ(LibraryListKinds::ExtraCommand(c.family, c.kind), c.extra);
        // The same recording command serves all nine cases. Without clearing it, the check for
        // exactly one run would fail from the second case on.
        open->Runs.clear();
        if (c.kind == LibraryKind::LiveTv) {
            auto screen = std::make_shared<LibraryLiveListViewController>(c.family, Bindings(),
                                                                          LibraryStyle{});
            Show(screen);
            EXPECT_EQ(screen->Table().numberOfRowsInSection(0), 2);
            screen->Table().userSelectRow({0, 1});
            // The extra command was offered in the bindings, so a null here means that the screen
            // left it out on purpose for this family.
            EXPECT_EQ(screen->ListSource().SecondaryActionCommand != nullptr,
                      c.extra == LibraryExtraCommand::SecondSwipeAction);
            EXPECT_FALSE(screen->ListSource().DeleteCommand);
        } else {
            auto screen = std::make_shared<LibraryPosterGridViewController>(
                c.family, c.kind, Bindings(), LibraryStyle{});
            Show(screen);
            EXPECT_EQ(screen->Collection().numberOfItemsInSection(0), 2);
            // Calls the source's selection handler directly, as the collection would after a tap.
            screen->ListSource().didSelectItem(screen->Collection(), {0, 1});
            EXPECT_EQ(screen->ListSource().LongPressCommand != nullptr,
                      c.extra == LibraryExtraCommand::ThirdCommand);
        }
        // Choosing a row or a poster opens that item.
        ASSERT_EQ(open->Runs.size(), 1u);
        // The command receives its argument as std::any; the cast also checks that it is the
        // bindings' item type and throws if it is not.
        EXPECT_EQ(std::any_cast<LibraryItem>(open->Runs[0]), items.At(1));
    }
}

TEST_F(LibraryListsTest, GridsFitTwoOrFourPostersByWidth)
{
    items.AddRange({Film("A"), Film("B"), Film("C"), Film("D")});
    struct Case {
        ui::Size size;
        ui::UserInterfaceIdiom idiom;
        double posterWidth;
    };
    const auto phone = ui::UserInterfaceIdiom::Phone;
    const auto tablet = ui::UserInterfaceIdiom::Pad;
    // The widths follow from the columns: two posters leave 20 for spacing, (390 - 20) / 2 = 185,
    // and four leave 80, (844 - 80) / 4 = 191. On the tablet the step lies between 380, still two
    // posters of 180, and 381, already four of 75.25. The phone's upright 390 keeps two although
    // it is wider than that.
    for (const auto& c : {Case{{390, 844}, phone, 185}, Case{{844, 390}, phone, 191},
                          Case{{375, 700}, tablet, 177.5}, Case{{380, 700}, tablet, 180},
                          Case{{381, 700}, tablet, 75.25}, Case{{768, 1000}, tablet, 172}}) {
        SCOPED_TRACE(c.size.width);
        // A new window for each case, since the grid takes its poster width from the size and
        // device kind it is shown in.
        Open(c.size, c.idiom);
        auto screen = std::make_shared<LibraryPosterGridViewController>(
            LibraryFamily::Recents, LibraryKind::Films, Bindings(), LibraryStyle{});
        Show(screen);
        // Asks for the cell after Show, when the layout has given it a frame. The assertion stops
        // the test before a null cell is used.
        auto* cell = screen->Collection().cellForItem({0, 0});
        ASSERT_TRUE(cell);
        EXPECT_NEAR(cell->frame().size.width, c.posterWidth, 1e-6);
    }
}

TEST_F(LibraryListsTest, TabTitlesComeFromTheTextsWhenThereAreAny)
{
    // The default style carries no texts, so the title stays empty, yet the tab still has its
    // image.
    auto bare = std::make_shared<LibraryPosterGridViewController>(
        LibraryFamily::Favourites, LibraryKind::Series, Bindings(), LibraryStyle{});
    EXPECT_EQ(bare->tabBarItem().title, "");
    EXPECT_TRUE(bare->tabBarItem().image);

    auto resources = std::make_shared<mvvm::ResourceManager>();
    resources->Add("", "SeriesTitle", "Series");
    resources->Add("", "FavoritesTitle", "My favourites");
    LibraryStyle style;
    style.Texts = std::make_shared<mvvm::TextProvider>(resources);
    auto named = std::make_shared<LibraryPosterGridViewController>(
        LibraryFamily::Favourites, LibraryKind::Series, Bindings(), style);
    // The tab's title follows the kind, and it is read before this screen has been shown.
    EXPECT_EQ(named->tabBarItem().title, "Series");

    auto tabs = std::make_shared<LibraryTabViewController>(
        LibraryTabs::Favourites, std::make_shared<mvvm::ViewModel>(logs, nullptr), style);
    tabs->setViewControllers({named});
    Show(tabs);
    // The tab container takes its title from the family's text and not from the child's, which is
    // "Series".
    EXPECT_EQ(tabs->title(), "My favourites");
}

} // namespace
} // namespace tavlo::catalogue
