/*
 * Passes argument lists to LaunchOptions::Parse and checks the options that come back, or the
 * std::invalid_argument for a list it refuses.
 */
#include "app/shell/startup/LaunchOptions.h"

#include <gtest/gtest.h>

namespace tavlo::shell {
namespace {

using Mode = LaunchOptions::Mode;

TEST(LaunchOptions, ReadsEachOption)
{
    EXPECT_EQ(LaunchOptions::Parse({}).mode, Mode::Window);
    EXPECT_EQ(LaunchOptions::Parse({"--headless"}).mode, Mode::Headless);
    // Help wins whether it comes before or after --headless, so the last option read does not
    // simply set the mode.
    EXPECT_EQ(LaunchOptions::Parse({"--headless", "--help"}).mode, Mode::Help);
    EXPECT_EQ(LaunchOptions::Parse({"-h", "--headless"}).mode, Mode::Help);

    const auto options =
        LaunchOptions::Parse({"--device", "phone", "--playlist", "/tmp/a.m3u", "--screenshot",
                              "/tmp/s.png", "tavlo:https://example.org/a.m3u"});
    EXPECT_EQ(options.device, device::UserInterfaceIdiom::Phone);
    EXPECT_EQ(options.playlist, "/tmp/a.m3u");
    EXPECT_EQ(options.screenshot, std::filesystem::path("/tmp/s.png"));
    EXPECT_EQ(options.openedAddress, "tavlo:https://example.org/a.m3u");
    EXPECT_EQ(LaunchOptions::Parse({"--device", "tablet"}).device, device::UserInterfaceIdiom::Pad);
    // Empty when not given, so a caller can tell no choice from a chosen device.
    EXPECT_FALSE(LaunchOptions::Parse({}).device);
    EXPECT_FALSE(options.secondScreen);
    EXPECT_TRUE(LaunchOptions::Parse({"--second-screen"}).secondScreen);
    EXPECT_NE(std::string(LaunchOptions::Usage()).find("--second-screen"), std::string::npos);
}

TEST(LaunchOptions, RefusesWhatItDoesNotKnow)
{
    // In turn: an unknown value, two options without their value, an unknown option, and a bare
    // word that is neither option nor address.
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"--device", "watch"}, {"--device"}, {"--playlist"}, {"--fast"}, {"notes.txt"}})
        EXPECT_THROW(LaunchOptions::Parse(arguments), std::invalid_argument) << arguments.front();
}

} // namespace
} // namespace tavlo::shell
