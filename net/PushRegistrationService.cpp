/*
 * Carries a device from the permission question to a registration at the push hub, and passes
 * incoming message texts on to subscribers. The hub client is built once, at construction, from
 * the settings; when they name no usable hub it stays null and the rest still works. A granted
 * permission starts the system's registration, and the token that results comes back through
 * RegisterDeviceAsync, which normalises it, tries the hub and then stores it. The mutex covers the
 * stored token and the permission flag, not the calls to the hub.
 */
#include "net/PushRegistrationService.h"

#include "net/EncodingHelpers.h"
#include "net/PushRegistrationHelper.h"
#include "platform/base/Redaction.h"

#include <stdexcept>

namespace tavlo::net {

namespace {

// Null settings are a programming error and throw, while an unusable connection text or an empty
// hub name is a normal state: it is logged and gives a null client. The log line leaves out the
// connection text, which holds the key.
std::shared_ptr<IPushHubClient> CreateHub(const std::shared_ptr<PushHubSettings>& settings,
                                          base::ILogger& logger)
{
    if (!settings)
        throw std::invalid_argument("PushRegistrationService needs push hub settings");
    auto connection = PushHubConnection::Parse(settings->ConnectionString());
    auto hubPath = settings->HubPath();
    if (!connection || hubPath.empty()) {
        logger.Info("No push hub is configured; the device will not be registered for remote "
                    "notifications");
        return nullptr;
    }
    return std::make_shared<HttpPushHubClient>(std::move(*connection), std::move(hubPath));
}

} // namespace

// The logger is copied, not moved, because CreateHub reads it in the same argument list. With a
// null logger CreateHub is skipped, and the other constructor's check throws instead.
PushRegistrationService::PushRegistrationService(
    std::shared_ptr<base::ILogger> logger, std::shared_ptr<PushHubSettings> settings,
    std::shared_ptr<device::NotificationCenter> notificationCenter,
    std::shared_ptr<device::RemoteNotificationRegistrar> registrar)
    : PushRegistrationService(logger, logger ? CreateHub(settings, *logger) : nullptr,
                              std::move(notificationCenter), std::move(registrar))
{}

// A null hub is accepted here and means that no hub is configured; the other three are required.
PushRegistrationService::PushRegistrationService(
    std::shared_ptr<base::ILogger> logger, std::shared_ptr<IPushHubClient> hub,
    std::shared_ptr<device::NotificationCenter> notificationCenter,
    std::shared_ptr<device::RemoteNotificationRegistrar> registrar)
    : logger_(std::move(logger)), hub_(std::move(hub)),
      notificationCenter_(std::move(notificationCenter)), registrar_(std::move(registrar))
{
    if (!logger_ || !notificationCenter_ || !registrar_)
        throw std::invalid_argument("PushRegistrationService needs a logger, the notification "
                                    "centre and the remote-notification registrar");
}

// The members are used again after the await, so the service must stay alive until the task ends.
async::Task<bool> PushRegistrationService::RequestPermissionAsync()
{
    auto center = notificationCenter_;
    const auto answer = co_await center->RequestAuthorizationAsync(
        device::AuthorizationOptions::Badge | device::AuthorizationOptions::Sound |
        device::AuthorizationOptions::Alert);
    // An error is only logged; the granted flag alone decides what follows, so an answer can carry
    // both an error and a grant.
    if (answer.Error)
        logger_->Warning("Notification permission answered: granted {}, error {}", answer.Granted,
                         *answer.Error);
    if (answer.Granted)
        registrar_->RegisterForRemoteNotifications();
    // Set on refusal too, so a later "no" replaces an earlier "yes".
    SetIsPermissionGranted(answer.Granted);
    co_return answer.Granted;
}

async::Task<void>
PushRegistrationService::RegisterDeviceAsync(std::optional<std::string> tokenBase64)
{
    if (!tokenBase64 || tokenBase64->empty()) {
        logger_->Warning("No device token to register for remote notifications");
        co_return;
    }
    // The token is only ever logged at debug level, so a malformed one is not quoted in errors.
    std::string normalized;
    // Done before the hub is contacted, so malformed text ends the task with the hub and the
    // stored token untouched.
    try {
        normalized = PushRegistrationHelper::NormalizeToken(*tokenBase64);
    } catch (const FormatError&) {
        throw FormatError("the device token is not Base64");
    }
    std::exception_ptr failure;
    if (hub_) {
        try {
            // The hub client takes the raw bytes, not the hexadecimal text that is stored.
            const auto bytes = PushRegistrationHelper::DecodeToken(*tokenBase64);
            auto hub = hub_;
            // One after the other: the hub never holds more than the fresh registration.
            co_await hub->UnregisterAllAsync(bytes);
            co_await hub->RegisterNativeAsync(bytes, {});
        } catch (...) {
            // Both calls share this handler: when removing the old registrations fails, the new
            // one is not attempted.
            failure = std::current_exception();
        }
        if (failure)
            logger_->Error(failure, "Registering the device with the push hub failed");
    } else {
        logger_->Info("No push hub is configured; the device token is kept but not registered");
    }
    // Stored after the hub calls, so DeviceToken returns the previous value while they are
    // pending.
    SetDeviceToken(normalized);
    logger_->Debug("Device token for remote notifications: {}", normalized);
}

// The log gets the redacted text, the subscribers the full one.
void PushRegistrationService::ReceiveMessage(const std::string& message)
{
    logger_->Debug("Remote notification message: {}", base::RedactText(message));
    if (messageReceived_.SubscriberCount() > 0)
        messageReceived_.Raise(*this, message);
}

// Returns a copy made under the lock, so a later SetDeviceToken does not change what the caller
// holds.
std::optional<std::string> PushRegistrationService::DeviceToken() const
{
    std::lock_guard lock(mutex_);
    return deviceToken_;
}

void PushRegistrationService::SetDeviceToken(std::optional<std::string> token)
{
    std::lock_guard lock(mutex_);
    deviceToken_ = std::move(token);
}

bool PushRegistrationService::IsPermissionGranted() const
{
    std::lock_guard lock(mutex_);
    return isPermissionGranted_;
}

void PushRegistrationService::SetIsPermissionGranted(bool granted)
{
    std::lock_guard lock(mutex_);
    isPermissionGranted_ = granted;
}

} // namespace tavlo::net
