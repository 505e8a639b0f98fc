/*
 * Checks that a window's place and size survive a restart for the device kind that saved them, and
 * that they are adjusted to the screens present. The first two tests go through a preferences file
 * in a temporary folder, where Load falls back to the device kind's size when nothing usable is
 * stored. The last one needs no file: it runs FittedTo over a table of screens and frames.
 */
#include "app/shell/startup/WindowPlacement.h"

#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavlo::shell {
namespace {

using Idiom = device::UserInterfaceIdiom;

TEST(WindowPlacement, AFirstRunOpensAtTheDeviceKindsSize)
{
    tavlo::testing::TempDir folder;
    base::Preferences preferences(folder / "preferences");
    const auto phone = WindowPlacement::Load(preferences, Idiom::Phone);
    EXPECT_EQ(phone.width, 390);
    EXPECT_EQ(phone.height, 844);
    // Without a stored place x is empty rather than 0, and FittedTo centres a window that has no
    // place.
    EXPECT_FALSE(phone.x);
    const auto tablet = WindowPlacement::Load(preferences, Idiom::Pad);
    EXPECT_EQ(tablet.width, 1180);
    EXPECT_EQ(tablet.height, 820);
}

TEST(WindowPlacement, TheNextRunOpensWhereTheLastOneLeftPerDeviceKind)
{
    tavlo::testing::TempDir folder;
    {
        base::Preferences preferences(folder / "preferences");
        WindowPlacement placement{100, 80, 1000, 700};
        placement.Save(preferences, Idiom::Pad);
    }
    // The first Preferences object is gone by now, so the values below have to come from the file.
    base::Preferences preferences(folder / "preferences");
    const auto tablet = WindowPlacement::Load(preferences, Idiom::Pad);
    EXPECT_EQ(tablet.x, 100);
    EXPECT_EQ(tablet.y, 80);
    EXPECT_EQ(tablet.width, 1000);
    EXPECT_EQ(tablet.height, 700);
    EXPECT_EQ(WindowPlacement::Load(preferences, Idiom::Phone).width, 390);

    // A size too small to use is not restored.
    preferences.SetInt(WindowPlacement::Key(Idiom::Pad, "width"), 20);
    // The 20 overwrites the saved width of 1000, and Load answers the default 1180 instead of
    // raising 20 to some minimum.
    EXPECT_EQ(WindowPlacement::Load(preferences, Idiom::Pad).width, 1180);
}

struct FitCase {
    const char* what;
    WindowPlacement placement;
    std::vector<ScreenArea> screens;
    WindowFrameSize frame;
    WindowPlacement fitted;
};

TEST(WindowPlacement, TheWindowWithItsFrameFitsTheScreenItOpensOn)
{
    const ScreenArea laptop{0, 0, 1280, 800};
    // A second screen right of the first, its top panel taking 32 rows.
    const ScreenArea right{1280, 32, 1920, 1048};
    // Centring splits what the frame leaves: with 2 columns at each side, (1280 - 4 - 1180) / 2 +
    // 2 gives x 50, and 800 - 30 - 2 leaves 768 rows. The window at 1200 covers 80 columns of the
    // laptop and 920 of the right screen, so it moves to the latter's corner at 1280, 32.
    const std::vector<FitCase> cases{
        {"a first run is centred and as high as the screen",
         {std::nullopt, std::nullopt, 1180, 820},
         {laptop},
         {},
         {50, 0, 1180, 800}},
        {"a first run on a large screen keeps the device kind's size",
         {std::nullopt, std::nullopt, 390, 844},
         {{0, 0, 1920, 1080}},
         {},
         {765, 118, 390, 844}},
        {"the title bar stays on screen",
         {std::nullopt, std::nullopt, 1180, 820},
         {laptop},
         {30, 2, 2, 2},
         {50, 30, 1180, 768}},
        {"a place above the screen comes down",
         {100, -10, 1000, 700},
         {laptop},
         {},
         {100, 0, 1000, 700}},
        {"a place past the bottom right corner comes back",
         {900, 600, 1000, 700},
         {laptop},
         {},
         {280, 100, 1000, 700}},
        {"a place on a screen that went returns to the first",
         {2500, 300, 1000, 700},
         {laptop},
         {},
         {280, 100, 1000, 700}},
        {"a place mostly on the second screen stays there, below its panel",
         {1200, 0, 1000, 700},
         {laptop, right},
         {},
         {1280, 32, 1000, 700}},
        {"a place larger than the screen shrinks to it",
         {0, 0, 1600, 1000},
         {laptop},
         {},
         {0, 0, 1280, 800}},
        {"a place that fits stays", {40, 60, 1000, 700}, {laptop}, {}, {40, 60, 1000, 700}},
        {"no known screen changes nothing",
         {-5000, -5000, 1000, 700},
         {},
         {},
         {-5000, -5000, 1000, 700}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto fitted = c.placement.FittedTo(c.screens, c.frame);
        EXPECT_EQ(fitted.x, c.fitted.x);
        EXPECT_EQ(fitted.y, c.fitted.y);
        EXPECT_EQ(fitted.width, c.fitted.width);
        EXPECT_EQ(fitted.height, c.fitted.height);
    }
}

} // namespace
} // namespace tavlo::shell
