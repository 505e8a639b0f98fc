#pragma once

#include "app/shell/startup/LaunchOptions.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::di {
class ServiceCollection;
class ServiceProvider;
} // namespace tavlo::di
namespace tavlo::host {
class HostWindow;
}
namespace tavlo::ui {
class ViewControllerRegistry;
class WindowRootHost;
} // namespace tavlo::ui

namespace tavlo::shell {

class AppDelegate;

// The screens of the modules above the shell, which the shell cannot name: the application adds
// their services before the container is built and their screens to the registry after.
struct ScreenModules {
    std::function<void(di::ServiceCollection&)> AddServices;
    std::function<void(ui::ViewControllerRegistry&, const std::shared_ptr<di::ServiceProvider>&)>
        RegisterScreens;
};

// Tavlo with its window. Start-up, in this order: the data folder's lock (a second Tavlo hands
// its address to the first and stops), folders and logging (the daily file, and the system
// journal when there is one), the window at its last size and place, the container with every
// registration, the presenter over the window, the image loader, the notification-centre
// delegate, the background jobs registered and their scheduler's launch finished, unfinished
// downloads and recordings restored, the palette applied; then the landing screen, which runs
// the start-up jobs and shows the root screen, and the player on the desktop's media controls
// (off, said once in the log, without a session bus). Without a display it runs the same start-up
// off screen, writes a screenshot of the first screen to the state folder and stops.
class ShellApplication {
public:
    ShellApplication(LaunchOptions options, std::vector<std::string> arguments,
                     std::filesystem::path demoFolder, ScreenModules modules = {});
    ~ShellApplication();
    ShellApplication(const ShellApplication&) = delete;
    ShellApplication& operator=(const ShellApplication&) = delete;

    // Answers the process's exit status.
    int Run();

    // Whether SDL has a display to open a window on.
    static bool HasDisplay();

    // The same application run a turn at a time from outside its own loop, for tests that drive
    // it. Start runs the whole start-up Run runs, up to the landing screen, and answers nothing
    // while the application runs, or the exit status it ended with (another Tavlo holds the
    // data folder, or the start-up failed). Step is one turn of the window's loop, waiting at
    // most `maxWait` for input, posted work or a due timer. Stop ends it as closing the window
    // does. Run uses the same three.
    std::optional<int> Start();
    void Step(std::chrono::milliseconds maxWait);
    void Stop();

    // Between Start and Stop: the window, its root host and the container.
    host::HostWindow& Window();
    // The second screen's window while it is open, else null.
    host::HostWindow* SecondWindow();
    ui::WindowRootHost& RootHost();
    std::shared_ptr<di::ServiceProvider> Provider() const;
    // The application's events go to it; null once stopped.
    AppDelegate* Delegate() const;
    // Whether the landing screen's start-up jobs have finished.
    bool StartupFinished() const;
    // Whether the root screen (the sidebar with the side menu and the first content's rows) has
    // been drawn.
    bool RootScreenDrawn() const;

private:
    struct Session;
    void StartSession();

    LaunchOptions options_;
    std::vector<std::string> arguments_;
    std::filesystem::path demoFolder_;
    ScreenModules modules_;
    std::unique_ptr<Session> session_;
};

} // namespace tavlo::shell
