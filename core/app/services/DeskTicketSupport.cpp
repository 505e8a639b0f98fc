/*
 * Gathers the attachments of a support request. The log folder is zipped into the working folder
 * by a zipper made for each call, and the diagnostics text is fetched separately from the
 * exporter. The two do not depend on each other and may be asked for in either order.
 */
#include "core/app/services/DeskTicketSupport.h"

#include "net/FolderZipper.h"
#include "platform/base/OwnerOnlyFiles.h"

namespace tavlo::app {

namespace {

// The zipper's view of the two folders.
class TicketZipFolders : public net::ZipFolderProvider {
public:
    TicketZipFolders(std::filesystem::path source, std::filesystem::path working)
        : source_(std::move(source)), working_(std::move(working))
    {}
    std::string SourceFolder() override { return source_.string(); }
    std::string WorkingFolder() override { return working_.string(); }

private:
    std::filesystem::path source_;
    std::filesystem::path working_;
};

} // namespace

DeskTicketSupport::DeskTicketSupport(std::filesystem::path logFolder,
                                     std::filesystem::path workingFolder,
                                     std::shared_ptr<IDiagnosticsExporter> diagnostics,
                                     std::shared_ptr<base::ILogger> logger)
    : logFolder_(std::move(logFolder)), workingFolder_(std::move(workingFolder)),
      diagnostics_(std::move(diagnostics)), logger_(std::move(logger))
{}

// Creates the folder on each call, so a folder removed since the last request is made again.
std::filesystem::path DeskTicketSupport::WorkingFolder() const
{
    // The logs and the diagnostics may name what the user watches: owner only.
    base::OwnerOnlyFiles::CreateFolder(workingFolder_);
    return workingFolder_;
}

std::optional<std::filesystem::path> DeskTicketSupport::ZipLogFolder(const std::string& zipFileName)
{
    // Asking for WorkingFolder here creates the folder before the zipper needs it.
    net::FolderZipper zipper(std::make_shared<TicketZipFolders>(logFolder_, WorkingFolder()),
                             logger_);
    std::string path;
    // The zipper fills the path; it is used only when zipping succeeded, otherwise the answer is
    // none.
    if (!zipper.ZipFolder(zipFileName, path))
        return std::nullopt;
    return std::filesystem::path(path);
}

async::Task<std::string> DeskTicketSupport::GetDiagnosticsAsync(async::CancellationToken token)
{
    // Cancellation is looked at only before the export starts; the export itself is not given the
    // token.
    async::ThrowIfCancellationRequested(token);
    // A local owner keeps the exporter alive while this coroutine is suspended.
    auto diagnostics = diagnostics_;
    auto text = co_await diagnostics->ExportAsync();
    co_return text;
}

} // namespace tavlo::app
