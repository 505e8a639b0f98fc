/*
 * Keeps one random identifier in the preferences as hex text and hands it out as raw bytes.
 * Registering reads or creates it on the calling thread, then posts either the token or the
 * failure's text to the main thread. The posted answers hold the event pair weakly, so one that
 * runs after the registrar is gone raises nothing.
 */
#include "platform/device/RemoteNotificationRegistrar.h"

#include "platform/async/MainThread.h"
#include "platform/base/Guid.h"

#include <stdexcept>

namespace tavlo::device {

namespace {

constexpr char kDigits[] = "0123456789abcdef";

// Reads each byte as unsigned, since a negative char would index outside kDigits. The byte 0xa7
// gives digit 10, then 7: "a7".
std::string ToHex(const std::string& bytes)
{
    std::string hex;
    for (unsigned char byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xf];
    }
    return hex;
}

// Undoes ToHex and takes only its form: 64 lower-case digits for 32 bytes. "a7" gives 10 * 16 + 7
// = 167, while "A7" is refused.
std::optional<std::string> FromHex(const std::string& hex)
{
    if (hex.size() != 2 * RemoteNotificationRegistrar::kTokenBytes)
        return std::nullopt;
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const auto high = std::string_view(kDigits).find(hex[i]);
        const auto low = std::string_view(kDigits).find(hex[i + 1]);
        if (high == std::string_view::npos || low == std::string_view::npos)
            return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

} // namespace

RemoteNotificationRegistrar::RemoteNotificationRegistrar(
    std::shared_ptr<base::Preferences> preferences)
    : preferences_(std::move(preferences))
{
    if (!preferences_)
        throw std::invalid_argument("RemoteNotificationRegistrar needs preferences");
}

std::string RemoteNotificationRegistrar::DeviceTokenBytes()
{
    // A stored value that does not decode counts as none, and the new identifier made below
    // overwrites it.
    if (auto stored = preferences_->Get(kInstallationIdKey))
        if (auto bytes = FromHex(*stored))
            return *bytes;
    // Two random GUIDs give 32 bytes, of which 244 bits are random.
    std::string bytes;
    for (int i = 0; i < 2; ++i) {
        // Named: ToBytes answers a reference into the GUID, which must outlive the loop.
        const auto guid = base::Guid::NewGuid();
        for (auto byte : guid.ToBytes())
            bytes += static_cast<char>(byte);
    }
    preferences_->Set(kInstallationIdKey, ToHex(bytes));
    return bytes;
}

void RemoteNotificationRegistrar::RegisterForRemoteNotifications()
{
    std::weak_ptr<Events> weakEvents = events_;
    try {
        auto token = DeviceTokenBytes();
        // Reached only once there is a token; if storing it throws, the flag stays as it was and
        // didFail is raised instead.
        registered_ = true;
        async::MainThread::Instance().Post([weakEvents, token = std::move(token)] {
            if (auto events = weakEvents.lock())
                events->didRegister.Raise(token);
        });
    } catch (const std::exception& error) {
        async::MainThread::Instance().Post([weakEvents, reason = std::string(error.what())] {
            if (auto events = weakEvents.lock())
                events->didFail.Raise(reason);
        });
    }
}

} // namespace tavlo::device
