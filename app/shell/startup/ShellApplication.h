#pragma once

#include "app/shell/startup/LaunchOptions.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavlo::di {
class ServiceCollection;
class ServiceProvider;
} // namespace tavlo::di
namespace tavlo::ui {
class ViewControllerRegistry;
}

namespace tavlo::shell {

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
// the start-up jobs and shows the root screen. Without a display it runs the same start-up off
// screen, writes a screenshot of the first screen to the state folder and stops.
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

private:
    struct Session;
    int RunSession();

    LaunchOptions options_;
    std::vector<std::string> arguments_;
    std::filesystem::path demoFolder_;
    ScreenModules modules_;
    std::unique_ptr<Session> session_;
};

} // namespace tavlo::shell
