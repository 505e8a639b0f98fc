#pragma once

#include "net/SupportTicketService.h"

#include <filesystem>
#include <memory>

namespace tavlo::base {
class Preferences;
} // namespace tavlo::base

namespace tavlo::app {

// The service desk of this installation, as whoever deploys it configured it: the address and
// identifiers in the preferences, the account's secret in a file of its own beside them that
// only its owner may read (never in the preferences, never built in). Nothing configured means
// no desk: every text is empty, and the ticket service refuses to send.
class StoredDeskSettings : public net::DeskSettings {
public:
    static constexpr const char* kAddressKey = "desk.address";
    static constexpr const char* kAccountKey = "desk.account";
    static constexpr const char* kDeskKey = "desk.identifier";
    static constexpr const char* kRequestTypeKey = "desk.request-type";
    static constexpr const char* kReporterKey = "desk.reporter";
    static constexpr const char* kSecretFileName = "desk-secret";

    StoredDeskSettings(std::shared_ptr<base::Preferences> preferences,
                       std::filesystem::path secretFile);

    // True when an address, an account and its secret are all there.
    bool IsConfigured() const;

    std::string DeskAddress() const override;
    std::string AccountName() const override;
    // Read from the secret file on each call; a file that others may read is narrowed first.
    std::string AccountSecret() const override;
    std::string DeskIdentifier() const override;
    std::string RequestTypeIdentifier() const override;
    std::string DefaultReporter() const override;

private:
    std::string Read(const char* key) const;

    std::shared_ptr<base::Preferences> preferences_;
    std::filesystem::path secretFile_;
};

} // namespace tavlo::app
