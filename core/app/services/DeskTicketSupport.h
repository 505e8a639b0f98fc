#pragma once

#include "core/app/diagnostics/CrashReporting.h"
#include "net/SupportTicketService.h"

#include <filesystem>
#include <memory>

namespace tavlo::app {

// What a support request carries besides the user's text: the logs, zipped from the log folder
// into a working folder of its own, and the diagnostics text of the diagnostics export.
class DeskTicketSupport : public net::TicketFolderProvider,
                          public net::TicketArchiver,
                          public net::DiagnosticsSource {
public:
    DeskTicketSupport(std::filesystem::path logFolder, std::filesystem::path workingFolder,
                      std::shared_ptr<IDiagnosticsExporter> diagnostics,
                      std::shared_ptr<base::ILogger> logger);

    std::filesystem::path WorkingFolder() const override;
    std::optional<std::filesystem::path> ZipLogFolder(const std::string& zipFileName) override;
    async::Task<std::string> GetDiagnosticsAsync(async::CancellationToken token) override;

private:
    std::filesystem::path logFolder_;
    std::filesystem::path workingFolder_;
    std::shared_ptr<IDiagnosticsExporter> diagnostics_;
    std::shared_ptr<base::ILogger> logger_;
};

} // namespace tavlo::app
