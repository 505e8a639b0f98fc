#pragma once

#include "platform/device/NotificationCenter.h"
#include "platform/di/ServiceProvider.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlo::shell {

// The application's events as the window reports them. Becoming active clears the badge, tells
// the activation listener and, unless the application comes back from the background, hands
// an address given on the command line to the playlist road; entering the background is
// remembered. An opened `tavlo:` or http(s) address is imported as a playlist. The device token
// of remote notifications goes to the push registration; a remote notification's application
// part goes to the playlist road's payload inbox. Services are looked up at each event; one that
// is not registered is skipped. Main thread.
class AppDelegate {
public:
    // The member of a remote notification's payload that holds the application's part.
    static constexpr const char* kPayloadKey = "tavlo";
    // What a remote notification's handling answers the sender.
    enum class FetchResult { NewData = 0, NoData = 1 };

    AppDelegate(std::shared_ptr<di::ServiceProvider> provider,
                std::shared_ptr<device::NotificationCenter> notificationCenter,
                std::vector<std::string> launchArguments);

    void DidBecomeActive();
    void DidEnterBackground();
    bool WasInBackground() const { return wasInBackground_; }

    // Answers false for an empty text and for one that names no playlist; the import itself
    // runs afterwards, on the main thread.
    bool OpenAddress(std::string_view address);
    FetchResult DidReceiveRemoteNotification(const nlohmann::json& payload);
    // Hands the token (its bytes) to the push registration as Base64, without waiting; a failed
    // registration is logged, never thrown.
    void DidRegisterForRemoteNotifications(const std::string& tokenBytes);

    // The playlist address a `tavlo:` address (`tavlo:https://…`, `tavlo://add?playlist=…`) or an
    // http(s) address names; none for anything else.
    static std::optional<std::string> PlaylistAddressOf(std::string_view address);
    // The address among the launch arguments (program path first) that names a playlist.
    static std::optional<std::string> LaunchAddressOf(const std::vector<std::string>& arguments);

private:
    void HandleLaunchArguments();

    std::weak_ptr<di::ServiceProvider> provider_;
    std::shared_ptr<device::NotificationCenter> notificationCenter_;
    std::vector<std::string> launchArguments_;
    bool wasInBackground_ = false;
};

} // namespace tavlo::shell
