#pragma once

#include "net/ServiceDeskClient.h"
#include "platform/async/Task.h"
#include "platform/base/Logger.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tavlo::net {

// The service desk's address, the account's credentials and what a ticket is filed under; all
// settings of the deployment, never built in. The credentials are never logged.
class DeskSettings {
public:
    virtual ~DeskSettings() = default;
    virtual std::string DeskAddress() const = 0;
    virtual std::string AccountName() const = 0;
    virtual std::string AccountSecret() const = 0;
    virtual std::string DeskIdentifier() const = 0;
    virtual std::string RequestTypeIdentifier() const = 0;
    virtual std::string DefaultReporter() const = 0;
};

// Where the ticket's files are written.
class TicketFolderProvider {
public:
    virtual ~TicketFolderProvider() = default;
    virtual std::filesystem::path WorkingFolder() const = 0;
};

// Zips the application's log folder into the working folder under the given name; answers the
// archive's path, or none when it could not be written. Blocking.
class TicketArchiver {
public:
    virtual ~TicketArchiver() = default;
    virtual std::optional<std::filesystem::path> ZipLogFolder(const std::string& zipFileName) = 0;
};

// The diagnostic text attached to a ticket.
class DiagnosticsSource {
public:
    virtual ~DiagnosticsSource() = default;
    virtual async::Task<std::string> GetDiagnosticsAsync(async::CancellationToken token) = 0;
};

// Files a support request with the service desk, with the zipped logs and a diagnostics file
// attached. Calls may overlap but share the two file names. Any thread.
class SupportTicketService {
public:
    static constexpr const char* kArchiveFileName = "logs.zip";
    static constexpr const char* kDiagnosticsFileName = "diagnostics.txt";

    SupportTicketService(std::shared_ptr<DeskSettings> settings,
                         std::shared_ptr<TicketFolderProvider> folders,
                         std::shared_ptr<TicketArchiver> archiver,
                         std::shared_ptr<DiagnosticsSource> diagnostics,
                         std::shared_ptr<base::ILogger> logger);
    // With a desk client of the caller's choosing.
    SupportTicketService(std::shared_ptr<DeskSettings> settings,
                         std::shared_ptr<TicketFolderProvider> folders,
                         std::shared_ptr<TicketArchiver> archiver,
                         std::shared_ptr<DiagnosticsSource> diagnostics,
                         std::shared_ptr<base::ILogger> logger,
                         std::shared_ptr<IServiceDeskClient> client);

    // Answers the new request's key, or none when the desk gave none (then nothing is attached).
    // A missing archive only drops that attachment; failures of the desk or of writing the
    // diagnostics file throw.
    async::Task<std::optional<std::string>> CreateTicketAsync(std::string summary,
                                                              std::string description,
                                                              std::optional<std::string> reporter,
                                                              async::CancellationToken token);

private:
    std::shared_ptr<DeskSettings> settings_;
    std::shared_ptr<TicketFolderProvider> folders_;
    std::shared_ptr<TicketArchiver> archiver_;
    std::shared_ptr<DiagnosticsSource> diagnostics_;
    std::shared_ptr<base::ILogger> logger_;
    std::shared_ptr<IServiceDeskClient> client_;
};

} // namespace tavlo::net
