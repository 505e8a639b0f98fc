#include "platform/host/ExternalDisplay.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace tavlo::host {
namespace {

TEST(ExternalDisplay, IsASecondWindowThatGetsItsOwnInput)
{
    const char* driver = std::getenv("TAVLO_HOST_TEST_DRIVER");
    setenv("SDL_VIDEODRIVER", driver && *driver ? driver : "offscreen", 1);
    HostOptions options;
    options.width = 200;
    options.height = 150;
    HostWindow main(options);
    EXPECT_TRUE(ExternalDisplay::isWanted({"tavlo", ExternalDisplay::kArgument}));
    EXPECT_EQ(ExternalDisplay::isWanted({"tavlo"}), ExternalDisplay::displayCount() > 1);

    ExternalDisplay second;
    ASSERT_NE(second.window().windowId(), main.windowId());
    std::string mainText, secondText;
    main.root().onText = [&](const std::string& t) { mainText += t; };
    second.root().onText = [&](const std::string& t) { secondText += t; };
    for (auto [id, text] :
         {std::pair{second.window().windowId(), "tv"}, std::pair{main.windowId(), "pc"}}) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = id;
        std::strncpy(e.text.text, text, sizeof e.text.text - 1);
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    // The main window's loop serves both windows.
    main.runOnce(std::chrono::milliseconds(0));
    EXPECT_EQ(secondText, "tv");
    EXPECT_EQ(mainText, "pc");
    EXPECT_GT(second.root().bounds().width(), 0);
}

} // namespace
} // namespace tavlo::host
