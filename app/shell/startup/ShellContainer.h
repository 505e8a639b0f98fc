#pragma once

#include "app/shell/startup/ShellApplication.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace tavlo::base {
class ILoggerFactory;
class Preferences;
} // namespace tavlo::base
namespace tavlo::device {
class DeviceInformation;
class NotificationCenter;
} // namespace tavlo::device
namespace tavlo::ui {
class Window;
} // namespace tavlo::ui
namespace tavlo::viewmodels {
class IAppStartupService;
}

namespace tavlo::shell {

class Palette;

// The application's container as the window's start-up fills it: the platform's services it
// was handed, the window's dialogs, presenter and shape, the core's, the general and content
// screens', the shell's and the player's registrations, the screen modules above the shell,
// the navigation and the image loader; then the screens of the shell, its settings forms, the
// player and the modules go into the registry. The start-up and the tests that check what the
// container resolves build it through this one function, so both see the same registration.
class ShellContainer {
public:
    // What the start-up has made before the container: the platform's services and the window.
    struct Platform {
        std::shared_ptr<base::ILoggerFactory> Loggers;
        std::shared_ptr<base::Preferences> Preferences;
        std::shared_ptr<device::DeviceInformation> DeviceInformation;
        std::shared_ptr<device::NotificationCenter> NotificationCenter;
        // The window the dialogs and the presenter show on; both outlive the container.
        ui::WindowRootHost* RootHost = nullptr;
        ui::Window* Window = nullptr;
        std::shared_ptr<shell::Palette> AppPalette;
        std::shared_ptr<ui::ViewControllerRegistry> Registry;
        // The demo's folder, whose logos and posters the image loader reads as files.
        std::filesystem::path DemoFolder;
        // Makes the start-up work the landing screen runs, once, over the built container.
        std::function<std::shared_ptr<viewmodels::IAppStartupService>(
            std::weak_ptr<di::ServiceProvider>)>
            MakeStartup;
        ScreenModules Modules;
    };

    // Builds the container and fills the registry. Throws std::invalid_argument when the
    // window, the registry or a platform service is missing.
    static std::shared_ptr<di::ServiceProvider> Build(const Platform& platform);
};

} // namespace tavlo::shell
