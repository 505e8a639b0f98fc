// The application's one palette as a user sees it, with the desktop set to dark and to light:
// the side menu, the films grid, the favourites, the recents and the downloads lie on the
// palette's background, their texts stand out from it, and the menu's icons and the bar buttons
// wear its tint.

#include "AppDriver.h"
#include "app/channels/posters/PosterGridViewController.h"
#include "app/shell/sidebar/MenuTableViewCell.h"
#include "app/shell/sidebar/SidebarViewController.h"
#include "app/shell/style/PaletteService.h"
#include "core/viewmodels/sections/ChannelListViewModels.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tavlo {
namespace {

using FilmsGrid = channels::PosterGridViewController<viewmodels::FilmListViewModel>;

// How light a colour looks, 0 (black) to 1 (white).
double Lightness(const ui::Color& colour)
{
    return 0.2126 * colour.red + 0.7152 * colour.green + 0.0722 * colour.blue;
}

// How far a colour is from grey, 0 (grey) to 1 (a pure hue).
double Saturation(const ui::Color& colour)
{
    const auto [low, high] = std::minmax({colour.red, colour.green, colour.blue});
    return high - low;
}

struct DesktopMode {
    const char* name;
    bool prefersLight;
};

const DesktopMode kDesktopModes[] = {{"dark", false}, {"light", true}};

// The screens the menu opens, each by its entry and the title it shows.
const std::vector<std::string> kScreensFromTheMenu = {"Films", "Favourites", "Recents",
                                                      "Downloads"};

// Every text in `labels` stands out from what is behind it.
void ExpectReadable(const flow::AppDriver& app, const flow::ScreenImage& image,
                    const std::vector<ui::Label*>& labels)
{
    for (auto* label : labels)
        EXPECT_GT(image.ContrastingPixelsIn(app.VisibleFrame(*label), 100), 15u)
            << "\"" << label->text() << "\" cannot be read in " << image.Path();
}

// A good part of the screen shows the palette's background: the screen is not left in the
// toolkit's own white or in the other mode's colours.
void ExpectPaletteBackground(flow::AppDriver& app, const flow::ScreenImage& image,
                             const ui::Color& background)
{
    const auto size = app.Root().bounds().size;
    EXPECT_GT(double(image.PixelsNear(background, 8)), 0.2 * size.width * size.height)
        << "the screen is not on the palette's background: " << image.Path();
}

TEST(ThemeFlowTest, EveryScreenTakesThePaletteOfTheDesktopsMode)
{
    for (const auto& mode : kDesktopModes) {
        SCOPED_TRACE(mode.name);
        flow::AppDriverOptions options;
        options.desktopPrefersLight = mode.prefersLight;
        flow::AppDriver app(options);
        ASSERT_TRUE(app.WaitForRootScreen()) << app.DescribeTree();
        ASSERT_TRUE(app.SwitchDownloads(true));

        const auto palette = app.Resolve<shell::PaletteService>();
        const auto background = palette->BackgroundColor().ToColor();
        const auto tint = palette->TintColor().ToColor();
        EXPECT_EQ(Lightness(background) > 0.5, mode.prefersLight)
            << "the palette does not follow the desktop's " << mode.name << " mode";
        // Icons, bar buttons and the chosen tab stand out in the application's orange, not in
        // the grey or white of the texts.
        EXPECT_GT(Saturation(tint), 0.5) << "the tint is no accent colour";

        // The side menu: every entry has its title, readable, beside an icon in the tint.
        auto* sidebar = app.Controller<shell::SidebarViewController>();
        ASSERT_NE(sidebar, nullptr);
        ASSERT_NE(app.LeadingBarButton(), nullptr);
        app.Click(*app.LeadingBarButton());
        ASSERT_TRUE(app.WaitUntil([&] { return sidebar->IsMenuOpen(); }, 90));
        app.Advance(0.5);
        const auto menu = app.Screenshot(std::string(mode.name) + "-side-menu");
        std::vector<ui::Label*> titles;
        for (auto* cell : app.Views<shell::MenuTableViewCell>()) {
            if (!app.IsOnScreen(*cell))
                continue;
            EXPECT_FALSE(cell->TitleLabel->text().empty()) << "a blank row in " << menu.Path();
            titles.push_back(cell->TitleLabel.get());
            if (!cell->AvatarImageView->isHidden()) {
                EXPECT_TRUE(menu.HasColour(tint, 30, app.VisibleFrame(*cell->AvatarImageView)))
                    << "the icon of \"" << cell->TitleLabel->text() << "\" is not in the tint in "
                    << menu.Path();
            }
        }
        EXPECT_GE(titles.size(), kScreensFromTheMenu.size()) << menu.Path();
        ExpectReadable(app, menu, titles);
        // Closes the menu again, as a click beside it does.
        const auto size = app.Root().bounds().size;
        app.Click(ui::Point{size.width - 20, size.height / 2});
        ASSERT_TRUE(app.WaitUntil([&] { return sidebar->OpenFraction() == 0; }));

        for (const auto& screen : kScreensFromTheMenu) {
            SCOPED_TRACE(screen);
            ASSERT_TRUE(app.OpenFromMenu(screen)) << ::testing::PrintToString(app.TextsOnScreen());
            app.Advance(1.0);
            if (screen == "Films") {
                // The films' section opens the grid of their posters.
                ASSERT_TRUE(app.ClickText("2 films"))
                    << ::testing::PrintToString(app.TextsOnScreen());
                ASSERT_TRUE(app.WaitUntil([&] {
                    auto* grid = app.Controller<FilmsGrid>();
                    return grid && grid->isViewLoaded() && app.IsOnScreen(grid->view());
                })) << app.DescribeTree();
                app.Advance(1.0);
            }
            const auto image = app.Screenshot(std::string(mode.name) + "-" + screen);
            ExpectPaletteBackground(app, image, background);
            auto* button = app.LeadingBarButton();
            ASSERT_NE(button, nullptr) << image.Path();
            EXPECT_TRUE(image.HasColour(tint, 30, app.VisibleFrame(*button)))
                << "the menu button is not in the tint in " << image.Path();
            auto* title = dynamic_cast<ui::Label*>(app.ViewShowing(screen));
            ASSERT_NE(title, nullptr) << ::testing::PrintToString(app.TextsOnScreen());
            ExpectReadable(app, image, {title});
        }
    }
}

} // namespace
} // namespace tavlo
