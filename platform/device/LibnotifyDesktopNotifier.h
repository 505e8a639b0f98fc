#pragma once

#include "platform/device/IDesktopNotifier.h"

#include <memory>
#include <mutex>
#include <string>

namespace tavlo::device {

// Desktop notifications through libnotify. Without a session bus (DBUS_SESSION_BUS_ADDRESS
// unset or empty) it shows nothing and answers false, so headless runs never need one.
// Thread-safe; Show blocks on the bus, so call it from the task pool. Each notification names
// the application's desktop entry, and its icon by the same name, so the desktop shows both.
class LibnotifyDesktopNotifier : public IDesktopNotifier {
public:
    explicit LibnotifyDesktopNotifier(std::string applicationName = "Tavlo",
                                      std::string desktopEntry = "tavlo");
    ~LibnotifyDesktopNotifier() override;

    static bool IsSessionBusPresent();
    bool Show(const NotificationRequest& request) override;

private:
    std::string applicationName_;
    std::string desktopEntry_;
    std::mutex mutex_;
    bool initialized_ = false;
};

} // namespace tavlo::device
