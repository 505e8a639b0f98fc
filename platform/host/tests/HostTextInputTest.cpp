/*
 * Drives a text field and then an alert through a HostWindow with SDL mouse, text, composition and
 * key events. A manual clock replaces the run loop's own, so its time moves only when turn()
 * advances it, and each pushed event gets a turn before the next one is sent. The steps of the
 * test depend on their order: the click gives the field focus, and typing, composing, pasting and
 * copying then build on the same text.
 */
#include "platform/base/Clock.h"
#include "platform/host/HostWindow.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controllers/WindowRootHost.h"
#include "platform/ui/dialogs/AlertController.h"
#include "platform/ui/text/TextField.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace tavlo::host {
namespace {

// Typing, composing and pasting through SDL's own events, then answering an alert with keys:
// the path a person's keyboard takes through the real window.
class HostWindowTextInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* driver = std::getenv("TAVLO_HOST_TEST_DRIVER");
        setenv("SDL_VIDEODRIVER", driver && *driver ? driver : "offscreen", 1);
        // Installed before the window opens, so touch times and due work follow the manual clock
        // from the first event.
        ui::RunLoop::main().setClock(clock);
        HostOptions o;
        o.width = 420;
        o.height = 320;
        o.highDpi = false;
        host = std::make_unique<HostWindow>(o);
        rootHost = std::make_unique<ui::WindowRootHost>(host->root());
        screen = std::make_shared<ui::ViewController>();
        field = ui::TextField::create();
        field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
        field->setFrame({20, 40, 380, 36});
        screen->view().addSubview(field);
        rootHost->setRootViewController(screen);
        turn();
    }
    void TearDown() override
    {
        // rootHost was built on the window's root view, so it goes before the window does. The run
        // loop is shared beyond this fixture and gives up the clock last.
        rootHost.reset();
        host.reset();
        ui::RunLoop::main().setClock(nullptr);
    }
    // One turn of the loop, with the clock moved on so animations finish.
    void turn(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            // At a thirtieth of a second per turn, turn(30) passes one second.
            clock->Advance(base::TimeSpan::FromSeconds(1.0 / 30));
            host->runOnce(std::chrono::milliseconds(0));
        }
    }
    void push(SDL_Event e)
    {
        // SDL_Event is a union, and key, button, text and composition events all hold windowID at
        // the same offset, so this one write serves each kind pushed here.
        e.key.windowID = host->windowId();
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        turn();
    }
    void click(int x, int y)
    {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.windowID = host->windowId();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            push(e);
        }
    }
    void text(const char* typed)
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = host->windowId();
        // The event is zeroed and the copy stops one byte short of the buffer, so the text stays
        // terminated.
        std::strncpy(e.text.text, typed, sizeof e.text.text - 1);
        push(e);
    }
    void composing(const char* preedit, int cursor)
    {
        SDL_Event e{};
        e.type = SDL_TEXTEDITING;
        e.edit.windowID = host->windowId();
        std::strncpy(e.edit.text, preedit, sizeof e.edit.text - 1);
        e.edit.start = cursor;
        push(e);
    }
    void key(SDL_Keycode sym, Uint16 mod = KMOD_NONE)
    {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.windowID = host->windowId();
            e.key.keysym.sym = sym;
            e.key.keysym.mod = mod;
            push(e);
        }
    }
    std::shared_ptr<base::ManualClock> clock = std::make_shared<base::ManualClock>();
    std::unique_ptr<HostWindow> host;
    std::unique_ptr<ui::WindowRootHost> rootHost;
    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<ui::TextField> field;
};

TEST_F(HostWindowTextInput, TypesPastesAndAnswersAnAlertWithKeys)
{
    click(60, 58);
    ASSERT_TRUE(field->isFirstResponder());
    text("Hello ");
    // A composition in progress is displayed at once but stays out of text().
    composing("wo", 2);
    EXPECT_EQ(field->displayedText(), "Hello wo");
    EXPECT_EQ(field->text(), "Hello ");
    // An empty composition removes "wo", so the paste follows "Hello " and not "Hello wo".
    composing("", 0);
    ASSERT_EQ(SDL_SetClipboardText("world"), 0) << SDL_GetError();
    key(SDLK_v, KMOD_LCTRL);
    EXPECT_EQ(field->text(), "Hello world");
    key(SDLK_LEFT, KMOD_LCTRL | KMOD_LSHIFT);
    key(SDLK_c, KMOD_LCTRL);
    char* copied = SDL_GetClipboardText();
    EXPECT_STREQ(copied, "world");
    // SDL hands the caller its own copy of the clipboard text, to be released with SDL_free.
    SDL_free(copied);

    std::string chosen;
    auto alert = ui::AlertController::create("Save the playlist?", std::nullopt,
                                             ui::AlertControllerStyle::Alert);
    for (const char* title : {"Save", "Discard"})
        alert->addAction(ui::AlertAction::create(title, ui::AlertActionStyle::Default,
                                                 [&](ui::AlertAction& a) { chosen = a.title(); }));
    alert->addAction(ui::AlertAction::create("Cancel", ui::AlertActionStyle::Cancel));
    screen->presentViewController(alert, true);
    // One second of clock time lets the animated presentation finish before keys are sent to the
    // alert.
    turn(30);
    // A single Down moves on to the second action, so Return picks "Discard" and not "Save".
    key(SDLK_DOWN);
    key(SDLK_RETURN);
    // The dismissal needs clock time too before presentedViewController() is null again.
    turn(30);
    EXPECT_EQ(chosen, "Discard");
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    host->writeScreenshot(::testing::TempDir() + "host-text-input.png");
}

} // namespace
} // namespace tavlo::host
