#pragma once

#include "net/PushHubClient.h"

#include <filesystem>
#include <memory>

namespace tavlo::base {
class Preferences;
} // namespace tavlo::base

namespace tavlo::app {

// The push hub of this installation, as whoever deploys it configured it: its address and name
// in the preferences, its key alone in a file of its own beside them that only its owner may
// read (never in the preferences, never built in). Nothing configured (the default) means no
// hub: the connection text is empty and nothing is ever sent.
class StoredPushHubSettings : public net::PushHubSettings {
public:
    static constexpr const char* kAddressKey = "push.hub-address";
    static constexpr const char* kHubNameKey = "push.hub-name";
    static constexpr const char* kKeyFileName = "push-hub-key";

    StoredPushHubSettings(std::shared_ptr<base::Preferences> preferences,
                          std::filesystem::path keyFile);

    // True when an address and a hub name are both there.
    bool IsConfigured() const;

    // "Address=<address>;Key=<key>", or the address alone without a key file; empty without an
    // address. Read on each call; a key file that others may read is narrowed first.
    std::string ConnectionString() const override;
    std::string HubPath() const override;

private:
    std::string Read(const char* key) const;

    std::shared_ptr<base::Preferences> preferences_;
    std::filesystem::path keyFile_;
};

} // namespace tavlo::app
