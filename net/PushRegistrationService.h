#pragma once

#include "net/PushHubClient.h"
#include "platform/base/Event.h"
#include "platform/base/Logger.h"
#include "platform/device/NotificationCenter.h"
#include "platform/device/RemoteNotificationRegistrar.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace tavlo::net {

// Makes this installation reachable by remote notifications: asks for notification permission,
// registers for remote notifications when it is granted, and registers the device token that
// comes back (as Base64, through the application) with the push hub: every registration of the
// token is removed first, then one native registration without tags is made. Nothing is sent
// unless the settings name a hub address. The hub's key is never logged and the token only at
// debug level. Also relays message texts to MessageReceived. Called on the main thread.
class PushRegistrationService {
public:
    PushRegistrationService(std::shared_ptr<base::ILogger> logger,
                            std::shared_ptr<PushHubSettings> settings,
                            std::shared_ptr<device::NotificationCenter> notificationCenter,
                            std::shared_ptr<device::RemoteNotificationRegistrar> registrar);
    // With a hub client of the caller's choosing (none: no hub configured).
    PushRegistrationService(std::shared_ptr<base::ILogger> logger,
                            std::shared_ptr<IPushHubClient> hub,
                            std::shared_ptr<device::NotificationCenter> notificationCenter,
                            std::shared_ptr<device::RemoteNotificationRegistrar> registrar);

    async::Task<bool> RequestPermissionAsync();
    // Hub failures are logged, never thrown; the token is kept either way. Text that is not
    // Base64 fails the task with FormatError.
    async::Task<void> RegisterDeviceAsync(std::optional<std::string> tokenBase64);
    void ReceiveMessage(const std::string& message);

    // Raised on the caller's thread with this service and the text.
    base::Event<PushRegistrationService&, const std::string&>& MessageReceived()
    {
        return messageReceived_;
    }

    std::optional<std::string> DeviceToken() const;
    void SetDeviceToken(std::optional<std::string> token);
    bool IsPermissionGranted() const;
    void SetIsPermissionGranted(bool granted);
    bool IsHubConfigured() const { return hub_ != nullptr; }

private:
    std::shared_ptr<base::ILogger> logger_;
    std::shared_ptr<IPushHubClient> hub_;
    std::shared_ptr<device::NotificationCenter> notificationCenter_;
    std::shared_ptr<device::RemoteNotificationRegistrar> registrar_;
    base::Event<PushRegistrationService&, const std::string&> messageReceived_;
    mutable std::mutex mutex_;
    std::optional<std::string> deviceToken_;
    bool isPermissionGranted_ = false;
};

} // namespace tavlo::net
