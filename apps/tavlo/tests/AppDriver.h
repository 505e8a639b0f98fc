#pragma once

// Flow tests: the real Tavlo, driven in the test process.
//
// AppDriver starts the application exactly as the executable does (shell::ShellApplication with
// the application's screen modules, on the bundled demo) with its own temporary XDG folders, the
// real SDL window (X11 under xvfb-run, SDL's off-screen driver without a display) and a manual
// clock, for the user interface, as the application's "now" and for the application's own
// timers, that starts at today's noon and moves only when the test steps: animations, timers
// and what the guide calls "now" do not depend on when the test runs. A flow
// then talks to the window as a user does: synthetic SDL clicks, wheel turns, keys and text.
//
// Writing a flow:
//   - Add apps/tavlo/tests/flows/<Area>FlowTest.cpp (globbed into tavlo_app_flow_tests, run by
//     ctest under xvfb-run as TavloFlowsUnderXvfb and off screen as Offscreen.SUITE.TEST, one
//     process per flow).
//   - TEST(AreaFlowTest, What) { flow::AppDriver app; ASSERT_TRUE(app.WaitForRootScreen()); ... }
//   - Act through input: app.ClickText("Films"), app.Click(point), app.Wheel(point, -3),
//     app.PressKey(SDLK_RETURN), app.TypeText("abc"). Each input is followed by a few steps.
//   - Wait for outcomes with app.WaitUntil([&] { return ...; }): it steps the loop (one frame of
//     the manual clock per step) until the condition holds or the step limit runs out; background
//     work (database, downloads) reports through the main thread's queue, which wakes the loop.
//     Never sleep and never assert on elapsed real time.
//   - Find what is on screen: app.ViewShowing("text"), app.Views<T>(), app.Controller<T>(),
//     app.IsOnScreen(view), app.LeadingBarButton() (the side menu's button); check the database
//     through app.Resolve<Service>().
//   - Network: LoopbackMedia.h serves files and playlists on 127.0.0.1; start the application on
//     such a playlist with AppDriverOptions::playlist.
//   - app.Screenshot("step-name") (or app.Screenshot(window, "step-name") for another window,
//     such as the second screen's) writes <folder>/<Suite>.<Test>-<step>.png (the folder is
//     $TAVLO_FLOW_SCREENSHOTS, else the driver's temporary folder) and answers a ScreenImage whose
//     helpers check what was drawn (light pixels in a rectangle, a colour present). Look at the
//     PNGs when writing a flow.

#include "app/shell/startup/ShellApplication.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/ManualDelaySource.h"
#include "platform/async/Task.h"
#include "platform/base/Clock.h"
#include "platform/device/DeviceInformation.h"
#include "platform/di/ServiceCollection.h"
#include "platform/di/ServiceProvider.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/controllers/ViewController.h"
#include "testing/TempDir.h"

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlo::ui {
class Button;
class Image;
class Window;
} // namespace tavlo::ui

namespace tavlo::host {
class HostWindow;
}

namespace tavlo::flow {

// A screenshot with helpers in the window's points (the image's pixels are points times the
// window's scale).
class ScreenImage {
public:
    ScreenImage(std::filesystem::path path, double scale);

    const std::filesystem::path& Path() const { return path_; }
    bool Loaded() const { return image_ != nullptr; }
    // Size in points.
    ui::Size Size() const;
    // Pixels per point.
    double Scale() const { return scale_; }
    // The pixel at a point, as 0xAARRGGBB.
    std::uint32_t PixelAt(ui::Point point) const;
    // Pixels whose red, green and blue add up to more than 3 x `threshold` (text and lines over
    // the dark palette), inside `area` (the whole image when empty).
    std::size_t LightPixelsIn(ui::Rect area = {}, int threshold = 160) const;
    // Pixels within `tolerance` (per channel) of `colour` inside `area`.
    std::size_t PixelsNear(ui::Color colour, int tolerance = 12, ui::Rect area = {}) const;
    bool HasColour(ui::Color colour, int tolerance = 12, ui::Rect area = {}) const
    {
        return PixelsNear(colour, tolerance, area) > 0;
    }
    std::size_t DistinctColoursIn(ui::Rect area = {}) const;
    // Pixels of `area` that stand out from its most common colour (its background) by more than
    // `difference` in red + green + blue: the glyphs of a label that can be read.
    std::size_t ContrastingPixelsIn(ui::Rect area, int difference = 150) const;

private:
    template <typename Visit> void ForEachPixel(ui::Rect area, Visit visit) const;
    std::filesystem::path path_;
    double scale_ = 1;
    std::shared_ptr<ui::Image> image_;
};

// Which start of Tavlo the driver's is: a later start of the same version shows the root
// screen alone; the very first start shows the onboarding over it, the first start after an
// update what is new.
enum class StartKind { Again, First, AfterUpdate };

// Which way the window's keyboard focus changes.
enum class Focus { Gained, Lost };

struct AppDriverOptions {
    device::UserInterfaceIdiom device = device::UserInterfaceIdiom::Pad;
    // A later start by default: the flows start on the root screen alone.
    StartKind start = StartKind::Again;
    // A playlist to add at start in place of the demo.
    std::optional<std::string> playlist;
    // An address given on the command line, as `tavlo ADDRESS` does.
    std::optional<std::string> openedAddress;
    // The folder the application's XDG folders are made in; a fresh temporary one by default. A
    // later driver on the folder of an earlier one starts where that one stopped.
    std::optional<std::filesystem::path> home;
    // Starts with the second screen's window open (the command line's --second-screen).
    bool secondScreen = false;
    // The session bus the application finds (DBUS_SESSION_BUS_ADDRESS) while the driver runs;
    // the environment's by default. A flow that talks to the application over the bus starts a
    // testing::PrivateSessionBus and gives its address here.
    std::optional<std::string> sessionBus;
    // The desktop's theme is light (the palette's light mode) rather than dark.
    bool desktopPrefersLight = false;
    // Registered after the application's own services, which they replace: fakes of what the
    // test machine lacks (the cast renderers of a network) and the seams a flow watches (the
    // desktop opener).
    std::function<void(di::ServiceCollection&)> extraServices;
    // How many steps WaitUntil takes at most before it gives up.
    std::size_t stepLimit = 4000;
    // How long one step waits (real time) for input or posted work when nothing is due. It only
    // saves the processor while background work runs; no outcome depends on it.
    std::chrono::milliseconds stepWait{5};
    // The user interface's time per step.
    double frameSeconds = 1.0 / 60;
};

// The running application; see the comment at the top of this file.
class AppDriver {
public:
    explicit AppDriver(AppDriverOptions options = {});
    ~AppDriver();
    AppDriver(const AppDriver&) = delete;
    AppDriver& operator=(const AppDriver&) = delete;

    // The application's folders: <Home>/data, cache, state, config.
    const std::filesystem::path& Home() const { return homePath_; }
    shell::ShellApplication& Application() { return *application_; }
    ui::Window& Root();
    SDL_Window* SdlWindow() const;

    // The loop. Step: the clock moves one frame, then one turn of the window's loop.
    void Step();
    void Steps(int count);
    // Steps until `condition` holds; false when the step limit (the options' unless given) ran
    // out first.
    bool WaitUntil(const std::function<bool()>& condition, std::size_t stepLimit = 0);
    // Moves the user interface's clock by `seconds` in frames, stepping the loop each frame.
    void Advance(double seconds);
    // Steps until the landing screen's start-up finished and the root screen (sidebar, side
    // menu, the first content's rows) was drawn.
    bool WaitForRootScreen();
    // From the playlist tiles (the first screen) a click on the playlist's tile, then steps
    // until its section lists show at the live TV tab with their rows.
    bool OpenPlaylist(std::string_view name = "Tavlo Demo");
    // Adds the playlist at `address` as the user's own, through the coordinator; steps until it
    // is stored. False when it could not be loaded.
    bool AddPlaylist(const std::string& address, const std::string& name);
    // Switches downloads on or off as the downloads settings page stores the switch (with a
    // folder under the data folder when none is stored yet), then steps until the application
    // follows. False when the switch could not be stored or was not followed.
    bool SwitchDownloads(bool on);
    // Runs `task` on the main thread and steps until it completed; none when it failed or the
    // step limit ran out first.
    template <typename T> std::optional<T> Await(async::Task<T> task)
    {
        // Shared with the task, which may outlive a wait that gave up.
        auto result = std::make_shared<std::optional<T>>();
        auto done = std::make_shared<bool>(false);
        auto run = [](async::Task<T> task, std::shared_ptr<std::optional<T>> result,
                      std::shared_ptr<bool> done) -> async::Task<void> {
            try {
                *result = co_await std::move(task);
            } catch (...) {
            }
            *done = true;
        };
        async::FireAndForget(run(std::move(task), result, done));
        if (!WaitUntil([&] { return *done; }))
            return std::nullopt;
        return std::move(*result);
    }
    // Opens the side menu with its button and chooses the entry titled `title`; steps until the
    // menu has closed. False when a step of it failed.
    bool OpenFromMenu(std::string_view title);
    // The labels inside `view` that show text and are on screen.
    std::vector<ui::Label*> LabelsIn(const ui::View& view) const;
    const std::shared_ptr<base::ManualClock>& Clock() const { return clock_; }

    // Input, as SDL events on the window's queue; each is followed by a few steps.
    void MoveMouse(ui::Point point);
    void Click(ui::Point point);
    // A click at the middle of the visible part of `view`.
    void Click(const ui::View& view);
    // A click on the on-screen view showing `text` (see ViewShowing); false when there is none.
    bool ClickText(std::string_view text);
    void LongPress(ui::Point point, double seconds = 1.0);
    // A press at `from`, moves in `steps` to `to`, a release.
    void Drag(ui::Point from, ui::Point to, int steps = 10);
    // Wheel steps at `point`: negative `lines` scroll down (towards the user), as SDL counts.
    void Wheel(ui::Point point, double lines, double horizontalLines = 0);
    void PressKey(SDL_Keycode key, std::uint16_t modifiers = KMOD_NONE);
    void TypeText(std::string_view text);
    // The window gains or loses the keyboard focus, as when the user switches windows.
    void ChangeFocus(Focus focus);

    // The view tree. A view is on screen when it and its ancestors are shown (not hidden, not
    // transparent) and part of it lies inside the window and every clipping ancestor.
    bool IsOnScreen(const ui::View& view) const;
    // The visible part of `view` in window points (empty when none).
    ui::Rect VisibleFrame(const ui::View& view) const;
    // On-screen views showing `text`: labels, text fields and views, buttons' titles, tab bar
    // items and segments (their own rectangle), in drawing order (the topmost last).
    std::vector<ui::View*> ViewsShowing(std::string_view text) const;
    // The topmost on-screen view showing `text`, or null.
    ui::View* ViewShowing(std::string_view text) const;
    // Every text on screen, in drawing order (for failure messages).
    std::vector<std::string> TextsOnScreen() const;
    // Views of type T in the window (on screen or not), in drawing order.
    template <typename T> std::vector<T*> Views() const
    {
        std::vector<T*> found;
        ForEachView([&](ui::View& view) {
            if (auto* typed = dynamic_cast<T*>(&view))
                found.push_back(typed);
        });
        return found;
    }
    // The topmost on-screen view of type T, or null.
    template <typename T> T* OnScreen() const
    {
        T* found = nullptr;
        for (auto* view : Views<T>())
            if (IsOnScreen(*view))
                found = view;
        return found;
    }
    ui::View* ViewWithTag(int tag) const;
    // The leading button of the navigation bars on screen (the side menu's button on the
    // content's first screen, else a back button), or null.
    ui::Button* LeadingBarButton() const;
    // View controllers from the root through children and presentations, in that order.
    std::vector<ui::ViewController*> Controllers() const;
    template <typename T> T* Controller() const
    {
        T* found = nullptr;
        for (auto* controller : Controllers())
            if (auto* typed = dynamic_cast<T*>(controller))
                found = typed;
        return found;
    }
    // An outline of the view tree with frames and texts (for failure messages).
    std::string DescribeTree() const;

    // The container.
    std::shared_ptr<di::ServiceProvider> Provider() const;
    template <typename T> std::shared_ptr<T> Resolve() const { return Provider()->Resolve<T>(); }

    // Writes what the window shows now (after a full redraw) as <Suite>.<Test>-<name>.png.
    ScreenImage Screenshot(const std::string& name);
    // The same of another of the application's windows (the second screen's).
    ScreenImage Screenshot(host::HostWindow& window, const std::string& name);
    std::filesystem::path ScreenshotFolder() const;

    // The rectangle `text` takes on a tab bar or segmented control (where ViewsShowing found it).
    std::optional<ui::Rect> TextFrameIn(const ui::View& view, std::string_view text) const;

private:
    void ForEachView(const std::function<void(ui::View&)>& visit) const;
    void Push(SDL_Event event);
    void Mouse(std::uint32_t type, ui::Point point);

    AppDriverOptions options_;
    tavlo::testing::TempDir home_;
    std::filesystem::path homePath_;
    std::map<std::string, std::optional<std::string>> savedEnvironment_;
    std::shared_ptr<base::ManualClock> clock_;
    // The application's own timers (the periodic guide synchronisation) wait on clock_ here.
    std::shared_ptr<async::ManualDelaySource> delays_;
    std::unique_ptr<shell::ShellApplication> application_;
};

} // namespace tavlo::flow
