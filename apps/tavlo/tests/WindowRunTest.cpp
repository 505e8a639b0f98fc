// Tavlo with its window, started as a user starts it: on the bundled demo, with the landing
// screen's start-up, then the root screen.

#include "TavloRun.h"
#include "platform/ui/Image.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <sys/stat.h>

namespace tavlo {
namespace {

namespace fs = std::filesystem;

// What a screenshot shows: its size and how much of it is more than a plain background.
struct ScreenContent {
    int width = 0;
    int height = 0;
    std::size_t colours = 0;
    // Pixels much lighter than the palette's dark background: text and lines.
    std::size_t lightPixels = 0;
};

ScreenContent Inspect(const fs::path& png)
{
    auto image = ui::Image::fromFile(png.string());
    ScreenContent content;
    if (!image)
        return content;
    content.width = image->pixelWidth();
    content.height = image->pixelHeight();
    std::set<std::uint32_t> colours;
    for (auto pixel : image->pixels()) {
        colours.insert(pixel);
        const int red = (pixel >> 16) & 0xff, green = (pixel >> 8) & 0xff, blue = pixel & 0xff;
        if (red + green + blue > 3 * 160)
            ++content.lightPixels;
    }
    content.colours = colours.size();
    return content;
}

// Pixels inside the rectangle (in pixels) of the screenshot that stand out from the dark
// background: the texts and the tinted icons.
std::size_t LitPixelsIn(const fs::path& png, int left, int top, int width, int height)
{
    auto image = ui::Image::fromFile(png.string());
    if (!image)
        return 0;
    std::size_t light = 0;
    const auto& pixels = image->pixels();
    for (int y = top; y < std::min(top + height, image->pixelHeight()); ++y)
        for (int x = left; x < std::min(left + width, image->pixelWidth()); ++x) {
            const auto pixel = pixels[std::size_t(y) * std::size_t(image->pixelWidth()) + x];
            const int red = (pixel >> 16) & 0xff, green = (pixel >> 8) & 0xff, blue = pixel & 0xff;
            if (red + green + blue > 3 * 110)
                ++light;
        }
    return light;
}

void ExpectTheDemoOnScreen(const fs::path& home, const fs::path& screenshot,
                           const apptest::TavloRun& run)
{
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_NE(run.standardOutput.find(screenshot.string()), std::string::npos)
        << run.standardOutput;
    ASSERT_TRUE(fs::exists(screenshot));
    const auto content = Inspect(screenshot);
    EXPECT_GE(content.width, 1180);
    EXPECT_GE(content.height, 820);
    // The tiles' gradients and their names in anti-aliased text over the palette's background.
    EXPECT_GT(content.colours, 50u);
    EXPECT_GT(content.lightPixels, 1000u);
    const auto logs = apptest::ReadFolder(home / "state/tavlo/logs");
    EXPECT_NE(logs.find("the demo holds 8 entries"), std::string::npos) << logs;
    EXPECT_NE(logs.find("the demo guide holds"), std::string::npos) << logs;
    // The landing screen is drawn first, the root screen once the start-up has run.
    const auto landing = logs.find("first frame drawn");
    const auto root = logs.find("root screen drawn");
    ASSERT_NE(landing, std::string::npos) << logs;
    ASSERT_NE(root, std::string::npos) << logs;
    EXPECT_LT(landing, logs.find("the demo holds 8 entries"));
    EXPECT_GT(root, logs.find("the demo holds 8 entries"));
    // The root is the sidebar: the side menu with its six fixed entries and the downloads
    // entry, which comes once the first start's stored switch (on) has been read, maybe after
    // the root was drawn; the playlist tiles as its first content: the demo's tile and the tile
    // that adds a playlist.
    std::smatch rows;
    ASSERT_TRUE(
        std::regex_search(logs, rows, std::regex("a side menu of ([0-9]+) entries beside 2 items")))
        << logs;
    EXPECT_GE(std::stoi(rows[1].str()), 6) << logs;
    EXPECT_LE(std::stoi(rows[1].str()), 7) << logs;
    // The content starts below the bar with the menu button, which is drawn in the tint in the
    // bar's left corner over the dark background.
    const auto corner = LitPixelsIn(screenshot, 0, 0, 120, 120);
    EXPECT_GT(corner, 20u);
}

// Under xvfb-run (the TavloWindowUnderXvfb test): the real X window.
TEST(WindowRunTest, StartsOnTheDemoAndShowsItsRootScreen)
{
    if (!std::getenv("TAVLO_WINDOW_TEST_DISPLAY"))
        GTEST_SKIP() << "needs an X server: run through ctest's TavloWindowUnderXvfb";
    tavlo::testing::TempDir home;
    const auto screenshot = home / "first-screen.png";
    apptest::TavloRun run(home.Path(), {"--device", "tablet", "--screenshot", screenshot.string()});
    run.Run();
    ExpectTheDemoOnScreen(home.Path(), screenshot, run);
}

// A server without a display: the same start-up off screen, the screenshot in the state folder.
TEST(WindowRunTest, WithoutADisplayWritesTheFirstScreenToTheStateFolder)
{
    tavlo::testing::TempDir home;
    apptest::TavloRun run(home.Path(), {"--device", "tablet"});
    run.Set("DISPLAY", "").Set("WAYLAND_DISPLAY", "").Set("SDL_VIDEODRIVER", "");
    run.Set("XDG_VIDEOS_DIR", (home / "Videos").string())
        .Set("XDG_DOWNLOAD_DIR", (home / "Downloads").string());
    // The usual umask, which leaves new folders readable by everyone unless Tavlo says otherwise.
    const mode_t previous = ::umask(022);
    run.Run();
    ::umask(previous);
    ExpectTheDemoOnScreen(home.Path(), home / "state/tavlo/first-screen.png", run);

    // Every folder the start made, its XDG roots included, is its owner's alone.
    std::size_t folders = 0;
    for (const auto& entry : fs::recursive_directory_iterator(home.Path())) {
        if (!entry.is_directory() || entry.is_symlink())
            continue;
        ++folders;
        const auto mode = fs::status(entry.path()).permissions();
        EXPECT_EQ(mode & fs::perms::all, fs::perms::owner_all)
            << fs::relative(entry.path(), home.Path()) << " is " << std::oct << unsigned(mode);
    }
    for (const auto* made : {"data/tavlo/Documents", "data/tavlo/transfers", "cache/tavlo"})
        EXPECT_TRUE(fs::is_directory(home / made)) << made;
    EXPECT_GT(folders, 8u);
}

} // namespace
} // namespace tavlo
