// A film's detail on the demo, as a user opens it from the films grid: the title with its year,
// the description the demo's stored details hold, the actions with their names, the other films
// of its group under "More Films" (one of which is shown in place with a click), the trailer
// handed to the desktop, and the background following the pointer. At both device kinds.

#include "AppDriver.h"
#include "app/catalogue/detail/VodChannelActionsTableViewCell.h"
#include "app/catalogue/detail/VodChannelDetailViewController.h"
#include "app/catalogue/detail/VodChannelRelatedTableViewCell.h"
#include "app/channels/posters/PosterGridViewController.h"
#include "app/channels/posters/VodChannelCollectionViewCell.h"
#include "core/viewmodels/sections/ChannelListViewModels.h"
#include "platform/ui/Label.h"
#include "platform/ui/dialogs/DesktopOpener.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tavlo {
namespace {

using FilmDetailScreen = catalogue::VodChannelDetailViewController;
using DemoFilmsGrid = channels::PosterGridViewController<viewmodels::FilmListViewModel>;

// Keeps what the application hands to the desktop instead of starting a program.
class RecordingDesktop : public ui::DesktopOpener {
public:
    bool open(const std::string& path) override
    {
        Opened.push_back(path);
        return true;
    }
    std::vector<std::string> Opened;
};

class FilmDetailFlowTest : public ::testing::Test {
protected:
    void Start(device::UserInterfaceIdiom device)
    {
        flow::AppDriverOptions options;
        options.device = device;
        auto desktop = desktop_;
        options.extraServices = [desktop](di::ServiceCollection& services) {
            services.AddInstance<ui::DesktopOpener>(desktop);
        };
        app_ = std::make_unique<flow::AppDriver>(options);
        ASSERT_TRUE(app_->WaitForRootScreen()) << app_->DescribeTree();
    }

    // The films from the menu, then a click on the first poster (the demo's first film).
    FilmDetailScreen* OpenFirstFilm()
    {
        EXPECT_TRUE(app_->OpenFromMenu("Films")) << ::testing::PrintToString(app_->TextsOnScreen());
        app_->Advance(1.0);
        // The sections of the films: the demo's one group, "Films", counts its two films.
        if (!app_->Controller<DemoFilmsGrid>()) {
            EXPECT_TRUE(app_->ClickText("2 films"))
                << ::testing::PrintToString(app_->TextsOnScreen());
        }
        std::vector<channels::VodChannelCollectionViewCell*> posters;
        EXPECT_TRUE(app_->WaitUntil([&] {
            posters.clear();
            for (auto* cell : app_->Views<channels::VodChannelCollectionViewCell>())
                if (app_->IsOnScreen(*cell))
                    posters.push_back(cell);
            return posters.size() == 2;
        })) << app_->DescribeTree();
        if (posters.empty())
            return nullptr;
        app_->Advance(1.0);
        // The first poster as the user sees it: the cells' order among the views follows their
        // reuse, not the grid.
        const auto first = std::min_element(posters.begin(), posters.end(), [&](auto* a, auto* b) {
            const auto frameA = app_->VisibleFrame(*a);
            const auto frameB = app_->VisibleFrame(*b);
            return std::pair(frameA.minY(), frameA.minX()) <
                   std::pair(frameB.minY(), frameB.minX());
        });
        app_->Click(**first);
        FilmDetailScreen* detail = nullptr;
        EXPECT_TRUE(app_->WaitUntil([&] {
            detail = app_->Controller<FilmDetailScreen>();
            return detail && detail->isViewLoaded() && app_->IsOnScreen(detail->view()) &&
                   detail->Source().ActionsCell() && !detail->ViewModel()->IsLoading();
        })) << app_->DescribeTree();
        app_->Advance(1.0);
        return detail;
    }

    // Whether a label of the detail on screen holds `part`.
    bool ShowsTextHolding(FilmDetailScreen& detail, const std::string& part) const
    {
        const auto labels = app_->LabelsIn(detail.view());
        return std::any_of(labels.begin(), labels.end(), [&](ui::Label* label) {
            return label->text().find(part) != std::string::npos;
        });
    }

    // The film shown, its year, the description and the actions' names are on screen.
    void ExpectFilmShown(FilmDetailScreen& detail, const std::string& title,
                         const std::string& year, const std::string& described)
    {
        EXPECT_TRUE(app_->ViewShowing(title)) << ::testing::PrintToString(app_->TextsOnScreen());
        EXPECT_TRUE(app_->ViewShowing(year)) << ::testing::PrintToString(app_->TextsOnScreen());
        EXPECT_TRUE(app_->WaitUntil([&] { return ShowsTextHolding(detail, described); }))
            << ::testing::PrintToString(app_->TextsOnScreen());
        for (const char* action : {"Play", "Trailer", "Favourite", "Download"})
            EXPECT_TRUE(app_->ViewShowing(action))
                << action << ": " << ::testing::PrintToString(app_->TextsOnScreen());
    }

    std::shared_ptr<RecordingDesktop> desktop_ = std::make_shared<RecordingDesktop>();
    std::unique_ptr<flow::AppDriver> app_;
};

TEST_F(FilmDetailFlowTest, AFilmShowsItsYearStoryActionsAndNeighboursAndOpensItsTrailer)
{
    Start(device::UserInterfaceIdiom::Pad);
    auto* detail = OpenFirstFilm();
    ASSERT_NE(detail, nullptr);
    ExpectFilmShown(*detail, "Northern Lights", "2024", "Arctic Circle");
    EXPECT_FALSE(app_->ViewShowing("Northern Lights (2024)")) << "the year is shown once";
    app_->Screenshot("tablet-northern-lights");

    // The trailer goes to the desktop: the film's own clip in the demo.
    auto* actions = detail->Source().ActionsCell().get();
    ASSERT_NE(actions, nullptr);
    ASSERT_EQ(app_->Resolve<ui::DesktopOpener>(), desktop_);
    const auto& shown = detail->ViewModel()->Item()->Details();
    ASSERT_TRUE(shown && !shown->Links.empty()) << "the demo's trailer was not found";
    app_->Click(*actions->ThirdActionButton);
    ASSERT_EQ(desktop_->Opened.size(), 1u) << app_->DescribeTree();
    EXPECT_EQ(desktop_->Opened[0].rfind("file://", 0), 0u) << desktop_->Opened[0];
    EXPECT_NE(desktop_->Opened[0].find("films/northern-lights.mp4"), std::string::npos)
        << desktop_->Opened[0];

    // The pointer stands in for tilting the device: at a corner the background has moved by
    // the full range, away from the pointer; back at the centre it rests.
    const auto frame = app_->VisibleFrame(detail->view());
    app_->MoveMouse({frame.minX() + 2, frame.minY() + 2});
    const auto moved = detail->BackgroundImage().transform();
    EXPECT_NEAR(moved.tx, FilmDetailScreen::kParallaxRange, 2);
    EXPECT_NEAR(moved.ty, FilmDetailScreen::kParallaxRange, 2);
    app_->MoveMouse({frame.midX(), frame.midY()});
    EXPECT_NEAR(detail->BackgroundImage().transform().tx, 0, 1);

    // The other film of the group, under "More Films"; a click shows it in place.
    auto* related = app_->OnScreen<catalogue::VodChannelRelatedTableViewCell>();
    if (!related) {
        app_->Wheel({frame.midX(), frame.midY()}, -10);
        app_->Advance(1.0);
        related = app_->OnScreen<catalogue::VodChannelRelatedTableViewCell>();
    }
    ASSERT_NE(related, nullptr) << app_->DescribeTree();
    EXPECT_TRUE(app_->ViewShowing("More Films"));
    EXPECT_TRUE(app_->ViewShowing("Harbour at Dusk"));
    app_->Screenshot("tablet-more-films");
    app_->Click(*related->Tiles().front().View);
    ASSERT_TRUE(app_->WaitUntil([&] {
        return detail->ViewModel()->Title() == "Harbour at Dusk" &&
               !detail->ViewModel()->IsLoading();
    })) << app_->DescribeTree();
    app_->Advance(1.0);
    app_->Wheel({frame.midX(), frame.midY()}, 20);
    app_->Advance(1.0);
    ExpectFilmShown(*detail, "Harbour at Dusk", "2023", "old harbour");
    app_->Screenshot("tablet-harbour-at-dusk");
}

TEST_F(FilmDetailFlowTest, OnAPhoneTheDetailFillsTheScreenWithEveryRowReadable)
{
    Start(device::UserInterfaceIdiom::Phone);
    auto* detail = OpenFirstFilm();
    ASSERT_NE(detail, nullptr);
    ExpectFilmShown(*detail, "Northern Lights", "2024", "Arctic Circle");
    const auto image = app_->Screenshot("phone-northern-lights");
    // The actions row fits the phone's width: every action's button is wholly on screen.
    auto* actions = detail->Source().ActionsCell().get();
    ASSERT_NE(actions, nullptr);
    for (const auto& button : {actions->FirstActionButton, actions->ThirdActionButton,
                               actions->FavoriteButton, actions->DownloadButton}) {
        const auto visible = app_->VisibleFrame(*button);
        EXPECT_NEAR(visible.width(), button->bounds().size.width, 1) << image.Path();
    }
}

} // namespace
} // namespace tavlo
