#include "platform/host/ExternalDisplay.h"

#include "platform/async/MainThread.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace tavlo::host {
namespace {

// The main window, on SDL's offscreen driver unless TAVLO_HOST_TEST_DRIVER names another.
HostOptions MainWindowOptions()
{
    const char* driver = std::getenv("TAVLO_HOST_TEST_DRIVER");
    setenv("SDL_VIDEODRIVER", driver && *driver ? driver : "offscreen", 1);
    HostOptions options;
    options.width = 200;
    options.height = 150;
    return options;
}

void PushWindowEvent(std::uint32_t windowId, Uint8 kind)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId;
    e.window.event = kind;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

// Events of the types applications register (the loop's wake-up among them) waiting in SDL's
// queue, left there.
int RegisteredEventsWaiting()
{
    SDL_PumpEvents();
    SDL_Event events[16];
    return SDL_PeepEvents(events, 16, SDL_PEEKEVENT, SDL_USEREVENT, SDL_LASTEVENT);
}

TEST(ExternalDisplay, IsASecondWindowThatGetsItsOwnInput)
{
    HostWindow main(MainWindowOptions());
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

TEST(ExternalDisplay, ClosesOnItsOwnAndLeavesTheMainWindowItsLoop)
{
    HostWindow main(MainWindowOptions());
    int displayChanges = 0;
    main.onDisplaysChanged = [&] { ++displayChanges; };
    {
        ExternalDisplay second;
        int closeRequests = 0;
        second.window().onCloseRequested = [&] { ++closeRequests; };

        // Closing the second window asks its owner; the main window goes on.
        PushWindowEvent(second.window().windowId(), SDL_WINDOWEVENT_CLOSE);
        main.runOnce(std::chrono::milliseconds(0));
        EXPECT_EQ(closeRequests, 1);
        EXPECT_FALSE(main.isQuitting());
        EXPECT_FALSE(second.window().isQuitting());

        // A display plugged in or out reaches the main window; other display news does not.
        for (Uint8 kind : {Uint8(SDL_DISPLAYEVENT_CONNECTED), Uint8(SDL_DISPLAYEVENT_ORIENTATION),
                           Uint8(SDL_DISPLAYEVENT_DISCONNECTED)}) {
            SDL_Event e{};
            e.type = SDL_DISPLAYEVENT;
            e.display.event = kind;
            ASSERT_EQ(SDL_PushEvent(&e), 1);
        }
        main.runOnce(std::chrono::milliseconds(0));
        EXPECT_EQ(displayChanges, 2);
    }
    // With the second window gone, work posted from elsewhere still wakes the main loop.
    main.runOnce(std::chrono::milliseconds(0));
    ASSERT_EQ(RegisteredEventsWaiting(), 0);
    async::MainThread::Instance().Post([] {});
    EXPECT_EQ(RegisteredEventsWaiting(), 1);
    main.runOnce(std::chrono::milliseconds(0));

    // With a second window open SDL sends no quit when the main window closes: the close does.
    ExternalDisplay again;
    PushWindowEvent(main.windowId(), SDL_WINDOWEVENT_CLOSE);
    main.runOnce(std::chrono::milliseconds(0));
    EXPECT_TRUE(main.isQuitting());
}

} // namespace
} // namespace tavlo::host
