#pragma once

#include "platform/base/Event.h"
#include "platform/base/Preferences.h"

#include <atomic>
#include <memory>
#include <string>

namespace tavlo::device {

// Remote-notification registration on a desktop, where no phone push service exists: the device
// token is this installation's random identifier, made once and kept in the preferences.
// Registering answers through DidRegister with the token's bytes, posted to the main thread as
// the system's answer would be.
class RemoteNotificationRegistrar {
public:
    static constexpr const char* kInstallationIdKey = "push.installation-id";
    static constexpr std::size_t kTokenBytes = 32;

    explicit RemoteNotificationRegistrar(std::shared_ptr<base::Preferences> preferences);

    // Any thread.
    void RegisterForRemoteNotifications();
    // The token's bytes, created and stored on first use. Any thread.
    std::string DeviceTokenBytes();
    bool IsRegistered() const { return registered_; }

    // Raised on the main thread with the token's bytes.
    base::Event<const std::string&>& DidRegister() { return events_->didRegister; }
    // Raised on the main thread with the reason (the preferences could not be written).
    base::Event<const std::string&>& DidFailToRegister() { return events_->didFail; }

private:
    std::shared_ptr<base::Preferences> preferences_;
    // Shared with the posted answers, which may run after the registrar is gone.
    struct Events {
        base::Event<const std::string&> didRegister;
        base::Event<const std::string&> didFail;
    };
    std::shared_ptr<Events> events_ = std::make_shared<Events>();
    std::atomic<bool> registered_ = false;
};

} // namespace tavlo::device
