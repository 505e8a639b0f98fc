/*
 * Covers the film detail screen, a table of six one-row sections fed by a view model, together
 * with its download area, moving background, tablet sheet and request handlers. ShowDetail builds
 * a film, its view model and the screen; tests then act on the view model, on the table source or
 * on the cells, and read the result from the cells or the log. The source is the middle link: it
 * passes state down to the actions row and taps back up to the bound commands. Cells exist only
 * after the screen has been shown and laid out.
 */
#include "LibraryTestSupport.h"

#include "app/catalogue/detail/VodChannelActionsTableViewCell.h"
#include "app/catalogue/detail/VodChannelDetailViewController.h"
#include "app/catalogue/detail/VodChannelPosterTableViewCell.h"
#include "app/catalogue/detail/VodChannelRelatedTableViewCell.h"
#include "app/catalogue/detail/VodChannelTitleTableViewCell.h"
#include "app/catalogue/library/LibraryIcons.h"
#include "core/models/ChannelModelFields.h"
#include "platform/async/SyncWait.h"
#include "platform/device/calendar/EventStore.h"
#include "platform/ui/dialogs/DesktopOpener.h"
#include "testing/TempDir.h"

#include <stdexcept>

namespace tavlo::catalogue {
namespace {

using viewmodels::VodChannelDetailViewModel;

// The message carries the path, so finding it in the log shows that this very exception was
// caught.
class ThrowingOpener : public ui::DesktopOpener {
public:
    bool open(const std::string& path) override
    {
        throw std::runtime_error("no desktop for " + path);
    }
};

class VodChannelDetailViewControllerTest : public testing::LibraryScreenTest {
protected:
    // The film is prepared before the view model is returned, so a screen built on it finds its
    // item in place.
    std::shared_ptr<VodChannelDetailViewModel>
    MakeViewModel(std::shared_ptr<viewmodels::ProgressItemViewModel> film)
    {
        VodChannelDetailViewModel::Services services;
        services.Channels = std::make_shared<fakes::EchoStore>();
        services.Downloads = std::make_shared<fakes::NoDownloads>();
        services.DownloadSaver = std::make_shared<fakes::EchoDownloadSaver>();
        services.Transfers = std::make_shared<fakes::IdleFilmTransfers>();
        services.Suffixes = std::make_shared<fakes::Mp4Suffix>();
        services.Opener = std::make_shared<fakes::NoOpening>();
        auto vm = std::make_shared<VodChannelDetailViewModel>(logs, nullptr, std::move(services));
        vm->Prepare(std::move(film));
        return vm;
    }

    // Both services may be left null. The film's model name and details are set before the screen
    // is built, so the title and description rows have their content from the first layout.
    std::shared_ptr<VodChannelDetailViewController>
    ShowDetail(std::shared_ptr<device::EventStore> store = nullptr,
               std::shared_ptr<ui::DesktopOpener> opener = nullptr)
    {
        auto film = Film("Harbour Lights");
        // Playlists write the year into the name.
        models::Name(*film->Model()) = "Harbour Lights (1951)";
        viewmodels::ItemDetails details;
        details.Description = "A lighthouse keeper's last winter on the northern coast.";
        film->SetDetails(std::make_shared<viewmodels::ItemDetails>(details));
        auto controller = std::make_shared<VodChannelDetailViewController>(
            MakeViewModel(film), LibraryStyle{}, std::move(store), std::move(opener));
        Show(controller);
        return controller;
    }

    // Looks the row up anew on each call, so it can be used again after a reload. A missing row
    // throws, which ends the test with a clear message instead of a null dereference.
    static VodChannelActionsTableViewCell& Actions(VodChannelDetailViewController& controller)
    {
        auto cell = controller.Source().ActionsCell();
        if (!cell)
            throw std::logic_error("no actions row shown");
        return *cell;
    }
};

TEST_F(VodChannelDetailViewControllerTest, ShowsTheRowsInOrderWithTheirHeights)
{
    auto controller = ShowDetail();
    auto& table = controller->Table();
    // The number of sections is fixed, and a row without content is left out by giving its section
    // no rows. That keeps the section indexes below stable.
    ASSERT_EQ(table.numberOfSections(), 6);
    // Without related films their row is left out.
    EXPECT_EQ(table.numberOfRowsInSection(5), 0);
    auto related = std::make_shared<testing::RecordingCommand>();
    controller->Source().RelatedCommand = related;
    // The films arrive after the screen is shown, so their row has to appear through the change of
    // the collection.
    controller->ViewModel()->RelatedItems()->ReplaceWith({Film("Night Train"), Film("Dusk")});
    Settle();
    const double automatic = ui::TableView::kAutomaticDimension;
    // The title and description rows size themselves to their text; the other four have a fixed
    // height.
    const double expected[] = {60,        automatic,
                               300,       VodChannelDetailTableViewSource::kActionsRowHeight,
                               automatic, VodChannelRelatedTableViewCell::kRowHeight};
    for (int section = 0; section < 6; ++section) {
        SCOPED_TRACE(section);
        EXPECT_EQ(table.numberOfRowsInSection(section), 1);
        EXPECT_EQ(controller->Source().heightForRow(table, {section, 0}), expected[section]);
        ASSERT_TRUE(table.cellForRow({section, 0}));
        // Fixed rows must measure what the source announced, for instance 60 for the close row. An
        // automatic row has no number to expect, so it is compared with itself.
        EXPECT_DOUBLE_EQ(table.rectForRow({section, 0}).size.height,
                         expected[section] == automatic ? table.rectForRow({section, 0}).size.height
                                                        : expected[section]);
    }
    // Rows come top to bottom: close, title, poster, actions, description, related films.
    for (int section = 1; section < 6; ++section)
        EXPECT_GE(table.rectForRow({section, 0}).minY(), table.rectForRow({section - 1, 0}).maxY());
    // Cells are fetched by section index, so the casts also check that each section shows the
    // right kind of cell.
    auto* poster = dynamic_cast<VodChannelPosterTableViewCell*>(table.cellForRow({2, 0}));
    ASSERT_TRUE(poster);
    EXPECT_EQ(poster->EmptyPosterView->PosterText(), "Harbour Lights");
    // Without a picture the poster cannot be tapped.
    EXPECT_TRUE(poster->PosterImageView->isHidden());
    EXPECT_FALSE(poster->PosterCommand->CanExecute());

    // The title row: the title without the year the playlist wrote into it, the year under it.
    auto* title = dynamic_cast<VodChannelTitleTableViewCell*>(table.cellForRow({1, 0}));
    ASSERT_TRUE(title);
    // The name "Harbour Lights (1951)" is split in two: the title loses the bracketed year and the
    // facts line shows it alone.
    EXPECT_EQ(title->TitleLabel->text(), "Harbour Lights");
    EXPECT_EQ(title->FactsLabel->text(), "1951");
    EXPECT_FALSE(title->FactsLabel->isHidden());
    // Every action has its name under it.
    auto& row = Actions(*controller);
    EXPECT_EQ(row.FirstActionCaption->text(), "Play");
    EXPECT_EQ(row.ThirdActionCaption->text(), "Trailer");
    EXPECT_EQ(row.FavoriteCaption->text(), "Favourite");
    EXPECT_EQ(row.DownloadCaption->text(), "Download");
    // A click on a button's middle reaches the button (its column holds it).
    for (const auto& button :
         {row.FirstActionButton, row.ThirdActionButton, row.FavoriteButton, row.DownloadButton}) {
        // The null target converts the point to window coordinates, which is what hitTest on the
        // window expects.
        const auto middle = button->convertPointTo(
            {button->bounds().size.width / 2, button->bounds().size.height / 2}, nullptr);
        auto* hit = window->hitTest(middle);
        // A hit on a view inside the button counts as well, since an icon or label may be the
        // deepest view at that point.
        EXPECT_TRUE(hit && (hit == button.get() || hit->isDescendantOf(button.get())))
            << "at " << middle.x << "," << middle.y;
    }
    // The caption must follow the state on the row already shown, without a reload.
    controller->Source().SetDownloadState(2);
    EXPECT_EQ(row.DownloadCaption->text(), "Downloading");

    // The related films' tiles, in order; a click on one runs the command with that film.
    auto* tiles = dynamic_cast<VodChannelRelatedTableViewCell*>(table.cellForRow({5, 0}));
    ASSERT_TRUE(tiles);
    ASSERT_GE(tiles->Tiles().size(), 2u);
    EXPECT_EQ(tiles->Tiles()[0].Title->text(), "Night Train");
    EXPECT_EQ(tiles->Tiles()[1].Title->text(), "Dusk");
    ASSERT_TRUE(tiles->TileTapped);
    // The tile reports just its index, and the source has to turn that into the film it passes to
    // the command.
    tiles->TileTapped(1);
    ASSERT_EQ(related->Runs.size(), 1u);
    // The pointer form of any_cast gives null for a wrong type instead of throwing, so the
    // assertion below can report it.
    const auto* film =
        std::any_cast<std::shared_ptr<viewmodels::ProgressItemViewModel>>(&related->Runs[0]);
    ASSERT_TRUE(film);
    // Compares the pointers, so the command must receive the same film object the collection holds
    // and not an equal copy.
    EXPECT_EQ(*film, controller->ViewModel()->RelatedItems()->At(1));
}

TEST_F(VodChannelDetailViewControllerTest, TheBackgroundMovesAgainstThePointer)
{
    auto controller = ShowDetail();
    const auto size = controller->view().bounds().size;
    // Pointer positions are given in window coordinates, so the view's own origin has to be added
    // to each point.
    const auto origin = controller->view().convertPointTo({0, 0}, nullptr);
    struct PointerCase {
        double x, y, tx, ty;
    };
    const double range = VodChannelDetailViewController::kParallaxRange;
    // The shift is (0.5 - position) * 2 * range on each axis. At 0.75 that gives -range / 2. At -3
    // it would give seven times the range, so it is held at the range itself.
    const PointerCase cases[] = {
        {0.5, 0.5, 0, 0},
        {0, 0, range, range},
        {1, 1, -range, -range},
        {0.75, 0.5, -range / 2, 0},
        {-3, 0.5, range, 0} /* beyond the edge */,
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        controller->FollowPointer({origin.x + c.x * size.width, origin.y + c.y * size.height});
        const auto& moved = controller->BackgroundImage().transform();
        EXPECT_NEAR(moved.tx, c.tx, 0.01);
        EXPECT_NEAR(moved.ty, c.ty, 0.01);
    }
}

TEST_F(VodChannelDetailViewControllerTest, AsksForA600By800SheetOnATablet)
{
    // The window is wider than 600 but just 20 points taller than the sheet's 800, so the width
    // can be checked exactly and the height only as an upper limit.
    Open({1180, 820}, ui::UserInterfaceIdiom::Pad);
    auto root = std::make_shared<ui::ViewController>();
    Show(root);
    auto film = Film("Night Train");
    auto detail = std::make_shared<VodChannelDetailViewController>(
        MakeViewModel(film), LibraryStyle{}, nullptr, nullptr);
    // The style has to be set before presenting, because the preferred size applies to a form
    // sheet.
    detail->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
    root->presentViewController(detail, false);
    // Moves time past the presentation, so the frame read below is the final one.
    advance(1);
    Settle();
    EXPECT_EQ(detail->preferredContentSize().width, 600);
    EXPECT_EQ(detail->preferredContentSize().height, 800);
    EXPECT_DOUBLE_EQ(detail->view().frame().size.width, 600);
    EXPECT_LE(detail->view().frame().size.height, 800);
}

TEST_F(VodChannelDetailViewControllerTest, TheDownloadAreaFollowsTheState)
{
    auto controller = ShowDetail();
    auto& source = controller->Source();
    // The same row serves all the steps, so each state must also undo what the one before it
    // showed.
    auto& row = Actions(*controller);
    struct Step {
        std::optional<std::int32_t> state;
        bool spinner, button, ring, area;
    };
    // No state and state 5 offer the button, 0 and 1 show the spinner, and 2 shows the ring. State
    // 3 hides the whole area, so the ring's own flag no longer matters; the step after it checks
    // that the area comes back.
    const Step steps[] = {
        {std::nullopt, false, true, false, true},
        {0, true, false, false, true},
        {2, false, false, true, true},
        {3, false, false, true, false},
        {std::nullopt, false, true, false, true},
        {5, false, true, false, true},
        {1, true, false, false, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.state.value_or(-1));
        // Progress is set before each state, so a ring that appeared because of progress alone
        // would fail the steps that expect the button or the spinner.
        source.SetDownloadProgress(0.4);
        source.SetDownloadState(step.state);
        EXPECT_EQ(row.Spinner->isAnimating(), step.spinner);
        EXPECT_EQ(!row.DownloadButton->isHidden(), step.button);
        EXPECT_EQ(!row.Ring->isHidden(), step.ring);
        EXPECT_EQ(!row.DownloadArea->isHidden(), step.area);
    }
}

TEST_F(VodChannelDetailViewControllerTest, TheRowRunsTheBoundCommandsAndShowsTheMark)
{
    auto controller = ShowDetail();
    auto& source = controller->Source();
    auto download = std::make_shared<testing::RecordingCommand>();
    auto cancel = std::make_shared<testing::RecordingCommand>();
    auto favourite = std::make_shared<testing::RecordingCommand>();
    // The commands are set after the row is on screen, so the row must pick them up without being
    // built again.
    source.DownloadCommand = download;
    source.CancelDownloadCommand = cancel;
    source.FavoriteCommand = favourite;
    auto& row = Actions(*controller);
    row.DownloadButton->sendActions(ui::ControlEvent::TouchUpInside);
    // The cancel handler is called directly, while the other two go through their buttons' touch
    // events.
    row.CancelTapped();
    row.FavoriteButton->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(download->Runs.size(), 1u);
    EXPECT_EQ(cancel->Runs.size(), 1u);
    EXPECT_EQ(favourite->Runs.size(), 1u);

    source.SetIsFavorite(true);
    EXPECT_EQ(row.FavoriteButton->imageForState(ui::ControlState::Normal),
              LibraryIcons::Favourite());
    source.SetIsFavorite(false);
    EXPECT_EQ(row.FavoriteButton->imageForState(ui::ControlState::Normal),
              LibraryIcons::NotFavourite());

    // A second configuration of the same row keeps the commands it was given.
    const auto given = row.DownloadCommand;
    // Reloading configures the row a second time. The comparison is by identity, so a command
    // wrapped or made anew on each configuration would fail it.
    controller->Table().reloadData();
    Settle();
    EXPECT_EQ(Actions(*controller).DownloadCommand, given);
}

TEST_F(VodChannelDetailViewControllerTest, FollowsTheViewModelsMarkAndLoading)
{
    auto controller = ShowDetail();
    auto& vm = *controller->ViewModel();
    EXPECT_TRUE(controller->Spinner().isHidden());
    // Nothing settles between the change and the check, so the spinner has to follow the view
    // model at once.
    vm.SetIsLoading(true);
    EXPECT_FALSE(controller->Spinner().isHidden());
    vm.SetIsLoading(false);
    EXPECT_TRUE(controller->Spinner().isHidden());

    // Waits for the toggle to finish, so the mark has already passed through the source to the
    // button when it is read.
    async::SyncWait(vm.ToggleMarkAsync({}));
    EXPECT_TRUE(controller->Source().IsFavorite());
    EXPECT_EQ(Actions(*controller).FavoriteButton->imageForState(ui::ControlState::Normal),
              LibraryIcons::Favourite());
}

TEST_F(VodChannelDetailViewControllerTest, CalendarAccessGrantedDoesNothingRefusedIsLogged)
{
    tavlo::testing::TempDir dir;
    auto store = std::make_shared<device::EventStore>(dir.Path() / "calendar.ics");
    auto granted = ShowDetail(store);
    // Lines logged while the screen was opening are dropped, so the check below covers the request
    // alone.
    logs->Clear();
    granted->ViewModel()->RequestViewActionCommand()->Execute();
    EXPECT_FALSE(granted->presentedViewController());
    EXPECT_FALSE(logs->Contains("calendar"));

    // A null store is treated as refused access. That case comes second because both screens write
    // to the same log, and its line would break the check for the granted one.
    auto refused = ShowDetail(nullptr);
    refused->ViewModel()->RequestViewActionCommand()->Execute();
    // A refusal is only logged; the screen presents nothing to the user.
    EXPECT_FALSE(refused->presentedViewController());
    EXPECT_TRUE(logs->Contains("calendar access was refused"));
}

TEST_F(VodChannelDetailViewControllerTest, AFailingHandlerIsLoggedAndNeverEscapes)
{
    auto controller = ShowDetail(nullptr, std::make_shared<ThrowingOpener>());
    auto& vm = *controller->ViewModel();
    viewmodels::ItemDetails details;
    details.Links = {"https://trailers.test/harbour"};
    // The link is added after the screen is shown, so the handler has to read the item's current
    // details when the command runs.
    vm.Item()->SetDetails(std::make_shared<viewmodels::ItemDetails>(details));
    // The opener throws inside the screen's handler, and the command must still return normally,
    // with the exception's text in the log.
    EXPECT_NO_THROW(vm.RequestLinkCommand()->Execute());
    EXPECT_TRUE(logs->Contains("no desktop for https://trailers.test/harbour"));
}

} // namespace
} // namespace tavlo::catalogue
