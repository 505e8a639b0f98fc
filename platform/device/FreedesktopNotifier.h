#pragma once

#include "platform/base/Logger.h"
#include "platform/device/IDesktopNotifier.h"

#include <memory>
#include <string>

namespace tavlo::device {

class SessionBusConnection;

// Desktop notifications through the notification server on the session bus
// (org.freedesktop.Notifications), spoken with sd-bus. Every notification offers the "default"
// action, so the server makes it clickable; the server's ActionInvoked and NotificationClosed
// signals come back as Responded. Only signals from the server that showed the notification,
// about a notification shown here, are believed: a signal with other arguments, or one that
// names an action never offered, is logged and dropped. The badge goes to the launcher as the
// desktop's launcher-entry count. Thread-safe; Show and ShowBadge never block on the server.
class FreedesktopNotifier : public IDesktopNotifier,
                            public std::enable_shared_from_this<FreedesktopNotifier> {
public:
    static constexpr const char* kServerName = "org.freedesktop.Notifications";
    static constexpr const char* kServerPath = "/org/freedesktop/Notifications";
    static constexpr const char* kServerInterface = "org.freedesktop.Notifications";
    static constexpr const char* kLauncherEntryInterface = "com.canonical.Unity.LauncherEntry";
    static constexpr const char* kLauncherEntryPath = "/org/tavlo/LauncherEntry";
    // Signals a notification server closes a notification with when the user dismissed it.
    static constexpr std::uint32_t kDismissedByUser = 2;

    // Connects to the bus at `busAddress`, or to the user's session bus when it is empty.
    // Answers null, and says once in `logger` that desktop notifications are off, when there is
    // no bus. `desktopEntry` names the installed desktop entry, whose name and icon the desktop
    // shows beside each notification.
    static std::shared_ptr<FreedesktopNotifier> Connect(std::shared_ptr<base::ILogger> logger,
                                                        const std::string& busAddress = {},
                                                        std::string applicationName = "Tavlo",
                                                        std::string desktopEntry = "tavlo");
    ~FreedesktopNotifier() override;

    bool Show(const NotificationRequest& request) override;
    void ShowBadge(std::int32_t count) override;

    struct Impl;

private:
    explicit FreedesktopNotifier(std::shared_ptr<Impl> impl);
    std::shared_ptr<Impl> impl_;
};

} // namespace tavlo::device
