/*
 * Turns a request into a single libnotify call and reports whether the desktop took it. Show
 * starts the library on first use and the destructor releases it, both under the same mutex. No
 * action or close handler is connected, so Responded is not raised from here.
 */
#include "platform/device/LibnotifyDesktopNotifier.h"

#include "platform/base/Logger.h"

#include <libnotify/notify.h>

#include <cstdlib>

namespace tavlo::device {

LibnotifyDesktopNotifier::LibnotifyDesktopNotifier(std::string applicationName,
                                                   std::string desktopEntry)
    : applicationName_(std::move(applicationName)), desktopEntry_(std::move(desktopEntry))
{}

LibnotifyDesktopNotifier::~LibnotifyDesktopNotifier()
{
    std::lock_guard lock(mutex_);
    if (initialized_)
        notify_uninit();
}

bool LibnotifyDesktopNotifier::IsSessionBusPresent()
{
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return bus != nullptr && *bus != '\0';
}

bool LibnotifyDesktopNotifier::Show(const NotificationRequest& request)
{
    if (!IsSessionBusPresent())
        return false;
    std::lock_guard lock(mutex_);
    // A failed start leaves the flag false, so the next Show tries again.
    if (!initialized_) {
        initialized_ = notify_init(applicationName_.c_str());
        if (!initialized_)
            return false;
    }
    const auto& content = request.Content;
    // Subtitle "Anna" and body "Hello" become two lines; a lone body gets no leading line break.
    std::string body = content.Subtitle;
    if (!content.Body.empty())
        body += body.empty() ? content.Body : "\n" + content.Body;
    NotifyNotification* notification =
        notify_notification_new(content.Title.c_str(), body.c_str(), desktopEntry_.c_str());
    if (notification == nullptr)
        return false;
    notify_notification_set_hint_string(notification, "desktop-entry", desktopEntry_.c_str());
    GError* error = nullptr;
    const bool shown = notify_notification_show(notification, &error);
    if (error != nullptr) {
        base::FallbackLogger("LibnotifyDesktopNotifier")
            ->Warning("The desktop notification could not be shown: {}", error->message);
        g_error_free(error);
    }
    // The reference from notify_notification_new belongs to this call and is dropped on success
    // and failure alike.
    g_object_unref(G_OBJECT(notification));
    return shown;
}

} // namespace tavlo::device
