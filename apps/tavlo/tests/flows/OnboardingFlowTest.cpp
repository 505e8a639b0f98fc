// A new user's first minutes: the very first start explains the playlists screen with the
// onboarding's cards, a later start does not; sheets go away with Escape, a click beside them or
// a drag down as with their Close button; on a tablet the section lists open their first live
// section beside the list.

#include "AppDriver.h"
#include "app/catalogue/forms/AddPlaylistUrlViewController.h"
#include "app/catalogue/playlists/PlaylistCollectionViewCell.h"
#include "app/channels/live/LiveChannelsParentViewController.h"
#include "app/shell/landing/WhatsNewViewController.h"
#include "app/shell/onboarding/FirstRunOnBoardingViewController.h"
#include "app/shell/onboarding/OnBoardingAnimatedImageView.h"
#include "app/shell/onboarding/OnBoardingTextView.h"
#include "app/shell/sections/SectionListViewControllers.h"
#include "core/viewmodels/sections/LiveChannelsParentViewModel.h"
#include "core/viewmodels/sections/SectionListViewModels.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/SplitViewController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tavlo {
namespace {

using OnBoarding = shell::FirstRunOnBoardingViewController;
using FirstLiveSections = shell::LiveSectionsViewController<viewmodels::KindZeroViewModelF>;
using FirstLiveChannels =
    channels::LiveChannelsParentViewController<viewmodels::LiveChannelsParentViewModel>;

// The onboarding while it is on screen, else null.
OnBoarding* ShownOnBoarding(const flow::AppDriver& app)
{
    auto* screen = app.Controller<OnBoarding>();
    return screen && screen->isViewLoaded() && app.IsOnScreen(screen->view()) ? screen : nullptr;
}

bool WhatsNewShown(const flow::AppDriver& app)
{
    auto* screen = app.Controller<shell::WhatsNewViewController>();
    return screen && screen->isViewLoaded() && app.IsOnScreen(screen->view());
}

// The point of the card's triangle, in window points: its apex, turned towards the target.
ui::Point TriangleApex(const flow::AppDriver& app, shell::BaseOnBoardingChildView& card)
{
    const auto triangle = app.VisibleFrame(card.Triangle());
    switch (card.Position()) {
    case shell::TrianglePosition::Below:
        return {triangle.midX(), triangle.minY()};
    case shell::TrianglePosition::RightOf:
        return {triangle.minX(), triangle.midY()};
    case shell::TrianglePosition::LeftOf:
        return {triangle.maxX(), triangle.midY()};
    case shell::TrianglePosition::Above:
    case shell::TrianglePosition::Centred:
        break;
    }
    return {triangle.midX(), triangle.maxY()};
}

TEST(OnboardingFlowTest, TheFirstStartExplainsThePlaylistsWithItsCardsAndALaterStartDoesNot)
{
    tavlo::testing::TempDir home("tavlo-onboarding");
    {
        flow::AppDriverOptions options;
        options.start = flow::StartKind::First;
        options.home = home.Path();
        flow::AppDriver app(options);
        ASSERT_TRUE(app.WaitForRootScreen()) << app.DescribeTree();
        ASSERT_TRUE(app.WaitUntil([&] { return ShownOnBoarding(app) != nullptr; }))
            << ::testing::PrintToString(app.TextsOnScreen());
        auto* onBoarding = ShownOnBoarding(app);
        // The cards come one after another: at 1, 4 and 8 seconds, each fading in for half a
        // second.
        app.Advance(2.0);
        const auto& cards = onBoarding->Overlay()->Cards();
        ASSERT_EQ(cards.size(), 3u) << app.DescribeTree();
        EXPECT_GT(cards[0].second->presentation().alpha, 0.99);
        EXPECT_LT(cards[1].second->presentation().alpha, 0.01);
        app.Advance(7.0);
        const auto image = app.Screenshot("onboarding");

        // One card of each kind, each whole in the window, its triangle pointing at its tile.
        auto* picture = dynamic_cast<shell::OnBoardingImageView*>(cards[0].second.get());
        auto* animated = dynamic_cast<shell::OnBoardingAnimatedImageView*>(cards[1].second.get());
        auto* text = dynamic_cast<shell::OnBoardingTextView*>(cards[2].second.get());
        ASSERT_NE(animated, nullptr);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(dynamic_cast<shell::OnBoardingAnimatedImageView*>(picture), nullptr);
        ASSERT_NE(text, nullptr);
        auto* addTile = app.OnScreen<catalogue::AddPlaylistCollectionViewCell>();
        catalogue::PlaylistCollectionViewCell* demoTile = nullptr;
        for (auto* tile : app.Views<catalogue::PlaylistCollectionViewCell>())
            if (tile->TitleLabel().text() == "Tavlo Demo")
                demoTile = tile;
        ASSERT_NE(addTile, nullptr);
        ASSERT_NE(demoTile, nullptr);
        const auto window = app.Root().bounds();
        // Without room beside the tile, the text card goes on under the animated card.
        ui::View* textTarget = text->frame().minY() > animated->frame().maxY()
                                   ? static_cast<ui::View*>(animated)
                                   : demoTile;
        const std::pair<shell::BaseOnBoardingChildView*, ui::View*> pointing[] = {
            {animated, demoTile}, {picture, addTile}, {text, textTarget}};
        for (const auto& [card, tile] : pointing) {
            SCOPED_TRACE(card->Text());
            EXPECT_GT(card->presentation().alpha, 0.99);
            const auto frame = app.VisibleFrame(*card);
            EXPECT_NEAR(frame.width(), card->frame().width(), 0.5) << "cut by the window";
            EXPECT_NEAR(frame.height(), card->frame().height(), 0.5) << "cut by the window";
            EXPECT_TRUE(window.contains(frame.origin));
            // The apex lies 16 points from the tile's edge, on the tile's centre line.
            const auto apex = TriangleApex(app, *card);
            const auto target = app.VisibleFrame(*tile);
            const double gapX = std::max({target.minX() - apex.x, apex.x - target.maxX(), 0.0});
            const double gapY = std::max({target.minY() - apex.y, apex.y - target.maxY(), 0.0});
            EXPECT_NEAR(gapX + gapY, 16, 1.5);
            EXPECT_TRUE(std::abs(apex.x - target.midX()) < 1 ||
                        std::abs(apex.y - target.midY()) < 1);
            // The frosted triangle fills half its square, light on the dimmed screen.
            const auto square = app.VisibleFrame(card->Triangle());
            const double lit = double(image.LightPixelsIn(square, 150)) /
                               (square.width() * square.height() * image.Scale() * image.Scale());
            EXPECT_GT(lit, 0.35);
            EXPECT_LT(lit, 0.65);
            EXPECT_GT(image.ContrastingPixelsIn(frame, 100), 40u) << "no text drawn";
        }
        EXPECT_EQ(text->Text(), "Hold the click on a playlist to edit, reload or remove it.\n"
                                "Click anywhere to start.");
        // The animated card goes through what a playlist holds, a picture at a time.
        const auto first = animated->Picture().image();
        ASSERT_NE(first, nullptr);
        app.Advance(shell::FirstRunOnBoardingViewController::kSecondsPerPicture);
        EXPECT_NE(animated->Picture().image(), first);
        EXPECT_FALSE(WhatsNewShown(app)) << "a new user is told nothing about changes";

        // A click anywhere closes it; the playlists are there to use.
        app.Click({window.midX(), window.maxY() - 20});
        ASSERT_TRUE(app.WaitUntil([&] { return ShownOnBoarding(app) == nullptr; }));
        app.Advance(0.5);
        EXPECT_TRUE(app.OpenPlaylist()) << app.Screenshot("closed").Path();
    }
    // The second start goes straight to the playlists.
    flow::AppDriverOptions options;
    options.start = flow::StartKind::First;
    options.home = home.Path();
    flow::AppDriver again(options);
    ASSERT_TRUE(again.WaitForRootScreen()) << again.DescribeTree();
    again.Advance(3);
    EXPECT_EQ(ShownOnBoarding(again), nullptr);
    EXPECT_FALSE(WhatsNewShown(again));
    EXPECT_NE(again.ViewShowing("Tavlo Demo"), nullptr);
}

// A phone's narrow window has room for fewer cards: those that show are whole, each pointing at
// its tile or, without room beside it, at the card above it.
TEST(OnboardingFlowTest, OnAPhoneTheCardsThatFitShowWhole)
{
    flow::AppDriverOptions options;
    options.start = flow::StartKind::First;
    options.device = device::UserInterfaceIdiom::Phone;
    flow::AppDriver app(options);
    ASSERT_TRUE(app.WaitForRootScreen()) << app.DescribeTree();
    ASSERT_TRUE(app.WaitUntil([&] { return ShownOnBoarding(app) != nullptr; }));
    app.Advance(9.0);
    app.Screenshot("onboarding");
    const auto& cards = ShownOnBoarding(app)->Overlay()->Cards();
    ASSERT_GE(cards.size(), 2u) << app.DescribeTree();
    const auto window = app.Root().bounds();
    for (const auto& [text, card] : cards) {
        SCOPED_TRACE(text);
        EXPECT_GT(card->presentation().alpha, 0.99);
        EXPECT_TRUE(window.contains(app.VisibleFrame(*card)));
        EXPECT_NEAR(app.VisibleFrame(*card).height(), card->frame().height(), 0.5);
    }
}

// Closing the address form's sheet without its Close button: counts how often its close
// command started.
class SheetClosing {
public:
    explicit SheetClosing(flow::AppDriver& app) : app_(app) {}

    // The add tile, "Enter an Address", then steps until the form shows.
    catalogue::AddPlaylistUrlViewController* OpenForm()
    {
        auto* add = app_.OnScreen<catalogue::AddPlaylistCollectionViewCell>();
        if (!add)
            return nullptr;
        app_.Click(*add);
        if (!app_.WaitUntil([&] { return app_.ViewShowing("Enter an Address") != nullptr; }))
            return nullptr;
        app_.Advance(0.5);
        if (!app_.ClickText("Enter an Address") || !app_.WaitUntil([&] { return Form(); }))
            return nullptr;
        app_.Advance(0.5);
        auto* form = Form();
        closes_ = 0;
        subscription_ = form->CloseCommand()->CanExecuteChanged().Subscribe([this, form] {
            // Raised as an execution starts and again as it ends.
            if (!form->CloseCommand()->CanExecute())
                ++closes_;
        });
        return form;
    }
    catalogue::AddPlaylistUrlViewController* Form() const
    {
        auto* form = app_.Controller<catalogue::AddPlaylistUrlViewController>();
        return form && form->isViewLoaded() && app_.IsOnScreen(form->view()) ? form : nullptr;
    }
    // Steps until the form went away; answers how often its close command ran.
    int WaitUntilClosed()
    {
        app_.WaitUntil([&] { return !app_.Controller<catalogue::AddPlaylistUrlViewController>(); });
        return Form() ? -1 : closes_;
    }

private:
    flow::AppDriver& app_;
    int closes_ = 0;
    base::Subscription subscription_;
};

TEST(OnboardingFlowTest, SheetsCloseAsTheirCloseButtonAndTheTabletOpensTheFirstLiveSection)
{
    flow::AppDriver app;
    ASSERT_TRUE(app.WaitForRootScreen()) << app.DescribeTree();
    SheetClosing sheet(app);

    // Escape.
    auto* form = sheet.OpenForm();
    ASSERT_NE(form, nullptr) << ::testing::PrintToString(app.TextsOnScreen());
    app.Screenshot("address-form");
    app.PressKey(SDLK_ESCAPE);
    EXPECT_EQ(sheet.WaitUntilClosed(), 1);

    // A click beside the sheet. The add tile opening the form again shows that the playlists
    // screen heard the form close.
    form = sheet.OpenForm();
    ASSERT_NE(form, nullptr) << ::testing::PrintToString(app.TextsOnScreen());
    const auto sheetFrame = app.VisibleFrame(form->navigationController()->view());
    app.Click({sheetFrame.minX() / 2, app.Root().bounds().midY()});
    EXPECT_EQ(sheet.WaitUntilClosed(), 1);

    // A drag down by its bar.
    form = sheet.OpenForm();
    ASSERT_NE(form, nullptr) << ::testing::PrintToString(app.TextsOnScreen());
    const auto frame = app.VisibleFrame(form->navigationController()->view());
    app.Drag({frame.midX(), frame.minY() + 20}, {frame.midX(), frame.minY() + frame.height() / 2});
    EXPECT_EQ(sheet.WaitUntilClosed(), 1);

    // A short drag, or one in the form's content, leaves it.
    form = sheet.OpenForm();
    ASSERT_NE(form, nullptr);
    app.Drag({frame.midX(), frame.minY() + 20}, {frame.midX(), frame.minY() + 60});
    app.Drag({frame.midX(), frame.midY()}, {frame.midX(), frame.maxY() - 10});
    app.Advance(0.5);
    EXPECT_NE(sheet.Form(), nullptr);
    auto* close = form->BarButtons().close->view();
    ASSERT_NE(close, nullptr);
    app.Click(*close);
    EXPECT_EQ(sheet.WaitUntilClosed(), 1);

    // The playlist's sections sit in the list column of a split view; the first live section
    // worth showing opens beside them by itself.
    ASSERT_TRUE(app.OpenPlaylist());
    auto* sections = app.Controller<FirstLiveSections>();
    ASSERT_NE(sections, nullptr);
    ASSERT_NE(sections->splitViewController(), nullptr);
    ASSERT_TRUE(app.WaitUntil([&] {
        auto* channels = app.Controller<FirstLiveChannels>();
        return channels && channels->isViewLoaded() && app.IsOnScreen(channels->view());
    })) << app.DescribeTree();
    app.Advance(1);
    auto* channels = app.Controller<FirstLiveChannels>();
    std::string first;
    for (const auto& item :
         shell::SectionListAccess<viewmodels::KindZeroViewModelF>::Sections(*sections->ViewModel()))
        if (item && !item->IsSkipped()) {
            first = item->Name();
            break;
        }
    // The demo's first live section is its music, with its one channel.
    EXPECT_EQ(first, "Music");
    EXPECT_EQ(channels->title(), first);
    const auto list = app.VisibleFrame(sections->Table());
    const auto beside = app.VisibleFrame(channels->view());
    EXPECT_GE(beside.minX(), list.maxX() - 1) << "the section opens beside the list";
    EXPECT_GT(beside.width(), list.width());
    auto* channel = app.ViewShowing("Tavlo Music");
    ASSERT_NE(channel, nullptr) << ::testing::PrintToString(app.TextsOnScreen());
    EXPECT_TRUE(beside.contains(app.VisibleFrame(*channel)));
    EXPECT_EQ(app.ViewShowing("Tavlo News"), nullptr) << "only the first section opened";
    app.Screenshot("sections-split");
    // The menu's button stays on the list's bar.
    EXPECT_NE(app.LeadingBarButton(), nullptr);
}

} // namespace
} // namespace tavlo
