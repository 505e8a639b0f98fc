/*
 * Checks what HostWindow makes of mouse, wheel, key, text and quit events by watching the views
 * and callbacks of its root. Each pushed event is followed by one turn of the loop, so its outcome
 * can be checked on the next line. The events keep window ID 0, which the loop gives to the window
 * whose runOnce is running.
 */
#include "platform/host/HostWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tavlo::host {
namespace {

// Input arrives as SDL events pushed onto the queue, as the window system would deliver them.
class HostInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* driver = std::getenv("TAVLO_HOST_TEST_DRIVER");
        setenv("SDL_VIDEODRIVER", driver && *driver ? driver : "offscreen", 1);
        HostOptions o;
        o.width = 200;
        o.height = 200;
        o.highDpi = false;
        host = std::make_unique<HostWindow>(o);
        // This turn takes the events queued by opening the window and draws the first frame before
        // a test adds views.
        host->runOnce(std::chrono::milliseconds(0));
    }
    void push(SDL_Event e)
    {
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        host->runOnce(std::chrono::milliseconds(0));
    }
    // The zeroed `which` differs from SDL_TOUCH_MOUSEID, so the window takes these as a real mouse
    // and not as one SDL derived from a finger.
    void mouse(Uint32 type, int x, int y)
    {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        push(e);
    }
    std::unique_ptr<HostWindow> host;
};

TEST_F(HostInput, AClickIsATouchThatPressesAButton)
{
    auto button = ui::Button::create();
    button->setTitle("OK");
    button->setFrame({20, 20, 80, 40});
    host->root().addSubview(button);
    int taps = 0;
    button->addAction(ui::ControlEvent::TouchUpInside, [&](ui::Control&) { ++taps; });
    mouse(SDL_MOUSEBUTTONDOWN, 50, 40);
    EXPECT_TRUE(button->isHighlighted());
    // The button spans x 20 to 100 and y 20 to 60, so a release slightly off the press point still
    // ends inside it and counts.
    mouse(SDL_MOUSEBUTTONUP, 52, 41);
    EXPECT_EQ(taps, 1);
    mouse(SDL_MOUSEBUTTONDOWN, 150, 150); // outside
    mouse(SDL_MOUSEBUTTONUP, 150, 150);
    EXPECT_EQ(taps, 1);
}

TEST_F(HostInput, TheWheelScrollsWhatIsUnderThePointer)
{
    auto scroll = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, 200, 200});
    scroll->setContentSize({200, 1000});
    host->root().addSubview(scroll);
    // The window scrolls at the last mouse position it saw, so the pointer has to be over the
    // scroll view first.
    mouse(SDL_MOUSEMOTION, 100, 100);
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -2; // towards the user: further down the content
    e.wheel.preciseY = -2;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    push(e);
    // Two notches at 40 points each, with the sign turned, give 80; the content allows up to 1000
    // - 200 = 800.
    EXPECT_EQ(scroll->contentOffset(), (ui::Point{0, 80}));
}

TEST_F(HostInput, KeysAndTextReachTheRoot)
{
    std::vector<std::string> keys;
    std::string text;
    host->root().onKey = [&](const ui::KeyEvent& k) {
        keys.push_back(k.key + (k.pressed ? "+" : "-") + (k.shift ? "S" : ""));
        return true;
    };
    host->root().onText = [&](const std::string& t) { text += t; };
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.sym = SDLK_RETURN;
    down.key.keysym.mod = KMOD_LSHIFT;
    push(down);
    SDL_Event up = down;
    up.type = SDL_KEYUP;
    up.key.keysym.mod = KMOD_NONE;
    push(up);
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "é!");
    push(typed);
    EXPECT_EQ(keys, (std::vector<std::string>{"Return+S", "Return-"}));
    EXPECT_EQ(text, "é!");
}

TEST_F(HostInput, ClosingTheWindowEndsTheLoop)
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_TRUE(host->isQuitting());
}

} // namespace
} // namespace tavlo::host
