/*
 * Gathers what belongs to an error report and hands it to the crash reporter. One coroutine logs
 * the error, reads the stored file, has the diagnostics exported, writes the export to disk and
 * reads it back, then delivers both as attachments. File work runs on the pool, and text is
 * redacted before it is logged, attached or saved. An unreadable stored file costs only that
 * attachment, whereas a failure in the export steps fails the task before the crash reporter is
 * called.
 */
#include "core/app/diagnostics/ErrorReporter.h"

#include "platform/async/RunOn.h"
#include "platform/base/Redaction.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tavlo::app {

namespace {

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw std::runtime_error("cannot read " + path.string());
    return content;
}

// Replaces any earlier file; the export may describe the user's setup, so only the owner reads it.
void ReplaceFile(const std::filesystem::path& path, const std::string& content)
{
    // The mode given to open applies only when the file is created; an earlier export keeps its
    // old mode, which is why fchmod follows before any content is written. O_TRUNC removes the
    // tail that a longer earlier export would leave behind.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot write " + path.string());
    ::fchmod(fd, 0600);
    std::size_t written = 0;
    bool failed = false;
    while (written < content.size()) {
        // The write may be partial, so each round continues after the bytes already taken.
        const auto n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0) {
            failed = true;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    // The close stands first in the condition so that the descriptor is released even when a write
    // has failed.
    if (::close(fd) != 0 || failed)
        throw std::runtime_error("cannot write " + path.string());
}

ErrorAttachment MakeAttachment(const std::filesystem::path& path, const std::string& content)
{
    ErrorAttachment attachment;
    attachment.Content.assign(content.begin(), content.end());
    attachment.FileName = path.filename().string();
    attachment.MimeType = MimeTypeForPath(path);
    return attachment;
}

// Everything is taken by value because the coroutine outlives the call that starts it: its frame
// then owns the services and the message across each wait, even if the ErrorReporter is destroyed
// meanwhile.
async::Task<void> Report(std::shared_ptr<base::ILogger> logger,
                         std::shared_ptr<IDiagnosticsExporter> exporter,
                         std::shared_ptr<IExportFolderSource> exportFolder,
                         std::shared_ptr<IStoredPathSource> storedPaths,
                         std::shared_ptr<ICrashReporter> crashReporter, std::string message,
                         std::exception_ptr error)
{
    // The message is the caller's text, never a format: braces in it are kept as they are.
    logger->Error("{}: {}", base::RedactText(message),
                  base::RedactText(error ? base::DescribeException(error) : "(no error)"));
    std::vector<ErrorAttachment> attachments;

    if (const auto stored = storedPaths->GetStoredPath(ErrorReporter::kStoredPathKey)) {
        const auto path = *stored;
        // The lambda owns a copy of the path for its run on the pool. It answers with an empty
        // optional instead of throwing, so the report can go on without this file.
        auto read = [path]() -> std::optional<std::string> {
            try {
                return base::RedactText(ReadFile(path));
            } catch (const std::exception&) {
                return std::nullopt;
            }
        };
        auto content = co_await async::RunOnPool(std::move(read));
        // This tests whether the read succeeded, not whether there was text: an empty log file is
        // still attached.
        if (content)
            attachments.push_back(MakeAttachment(path, *content));
        else
            logger->Warning("the stored file {} cannot be read; it is not attached", path.string());
    }

    const auto exportPath = exportFolder->ExportFolder() / ErrorReporter::kExportFileName;
    auto exported = co_await exporter->ExportAsync();
    // Redaction happens while the lambda is built, before the pool is involved, so the unredacted
    // export never reaches the disk here. Reading the file back makes the attachment match what
    // was saved.
    auto write = [exportPath, text = base::RedactText(exported)] {
        ReplaceFile(exportPath, text);
        return ReadFile(exportPath);
    };
    auto written = co_await async::RunOnPool(std::move(write));
    attachments.push_back(MakeAttachment(exportPath, written));

    // The stored file, if there is one, comes before the export, so the reporter gets one or two
    // attachments. A null error is passed on as it is.
    crashReporter->TrackError(error, std::nullopt, std::move(attachments));
}

} // namespace

ErrorReporter::ErrorReporter(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                             std::shared_ptr<IDiagnosticsExporter> exporter,
                             std::shared_ptr<IExportFolderSource> exportFolder,
                             std::shared_ptr<IStoredPathSource> storedPaths,
                             std::shared_ptr<ICrashReporter> crashReporter)
    : exporter_(std::move(exporter)), exportFolder_(std::move(exportFolder)),
      storedPaths_(std::move(storedPaths)), crashReporter_(std::move(crashReporter))
{
    if (!loggerFactory || !exporter_ || !exportFolder_ || !storedPaths_ || !crashReporter_)
        throw std::invalid_argument("ErrorReporter needs a logger factory, an exporter, an export "
                                    "folder, the stored paths and a crash reporter");
    logger_ = loggerFactory->CreateLogger("ErrorReporter");
}

async::Task<void> ErrorReporter::ReportErrorAsync(std::string message, std::exception_ptr error)
{
    // The message is moved but the services are copied, so the reporter can be used for further
    // reports, even while this one is running.
    return Report(logger_, exporter_, exportFolder_, storedPaths_, crashReporter_,
                  std::move(message), error);
}

} // namespace tavlo::app
