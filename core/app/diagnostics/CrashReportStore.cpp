/*
 * Writes each error report as a new folder of owner-only files. TrackError is the guard around
 * Write, which reads the clock, creates the folder, writes the summary and then the attachments;
 * the helpers below report trouble by throwing, and TrackError turns that into a log entry. The
 * members are set in the constructor and not changed afterwards, so reports share no state but the
 * parent folder, where a fresh guid keeps their names apart.
 */
#include "core/app/diagnostics/CrashReportStore.h"

#include "platform/base/AppFolders.h"
#include "platform/base/Guid.h"
#include "platform/base/OwnerOnlyFiles.h"
#include "platform/base/Redaction.h"
#include "platform/base/SafeFileName.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace tavlo::app {

namespace {

void WriteFile(const std::filesystem::path& path, std::string_view content)
{
    // O_EXCL makes the open fail if the name exists, so an existing file is never overwritten and
    // a link placed there is not followed.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot create " + path.string());
    std::size_t written = 0;
    // A write may take fewer bytes than asked: if 4096 of 10000 are taken, the next round starts
    // at offset 4096 and asks for 5904. Empty content skips the loop and leaves an empty file.
    while (written < content.size()) {
        const auto n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0) {
            ::close(fd);
            throw std::runtime_error("cannot write " + path.string());
        }
        written += static_cast<std::size_t>(n);
    }
    // Some file systems report a failed write only at close, so its result counts as well.
    if (::close(fd) != 0)
        throw std::runtime_error("cannot write " + path.string());
}

std::string Compact(std::string time)
{
    // Takes the separators out of the time for use in a folder name: 10:20:30 becomes 102030.
    std::erase_if(time, [](char c) { return c == ':' || c == '-'; });
    return time;
}

} // namespace

CrashReportStore::CrashReportStore(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                                   std::shared_ptr<base::IClock> clock,
                                   std::optional<std::filesystem::path> folder)
    : clock_(std::move(clock))
{
    if (!loggerFactory || !clock_)
        throw std::invalid_argument("CrashReportStore needs a logger factory and a clock");
    logger_ = loggerFactory->CreateLogger("CrashReportStore");
    // The folder is only chosen here; it is created when a report is written, so constructing the
    // store does not touch the disk.
    folder_ = folder ? *folder : base::AppFolders::State() / "crash-reports";
}

void CrashReportStore::TrackError(std::exception_ptr error,
                                  std::optional<std::map<std::string, std::string>> properties,
                                  std::vector<ErrorAttachment> attachments)
{
    try {
        const auto report = Write(error, properties, attachments);
        logger_->Info("error report written to {}", report.string());
    } catch (...) {
        logger_->Error(std::current_exception(), "the error report could not be written");
    }
}

std::filesystem::path
CrashReportStore::Write(std::exception_ptr error,
                        const std::optional<std::map<std::string, std::string>>& properties,
                        const std::vector<ErrorAttachment>& attachments)
{
    // The clock is read once, so the folder name and the time line in the report agree.
    const auto now = clock_->UtcNow();
    base::OwnerOnlyFiles::CreateFolder(folder_);
    const auto report =
        folder_ / (Compact(now.ToIsoString()) + "-" + base::Guid::NewGuid().ToString());
    // False means the directory was already there; going on would mix two reports. Other failures
    // throw from the call itself.
    if (!std::filesystem::create_directory(report))
        throw std::runtime_error("the report folder " + report.string() + " exists already");
    ::chmod(report.c_str(), 0700);

    std::string text = "time: " + now.ToIsoString() + "\n";
    text += "error: " + (error ? base::DescribeException(error) : std::string("(none)")) + "\n";
    if (properties)
        for (const auto& [key, value] : *properties)
            text += "property " + key + ": " + value + "\n";
    // The size listed is that of the content as handed in, before redaction, so the file on disk
    // can differ from it.
    for (const auto& attachment : attachments)
        text += "attachment: " + attachment.FileName + " (" + attachment.MimeType + ", " +
                std::to_string(attachment.Content.size()) + " bytes)\n";
    // The summary goes first, so it is already on disk if an attachment fails. Redacting the
    // assembled text covers the error, property values and attachment names together.
    WriteFile(report / "report.txt", base::RedactText(text));

    for (const auto& attachment : attachments) {
        auto path = base::SafeFileName::InFolder(report, attachment.FileName);
        // Keeps an attachment called report.txt apart from the summary just written: it becomes
        // attachment-report.txt.
        if (path.filename() == "report.txt")
            path = report / ("attachment-" + path.filename().string());
        path = base::SafeFileName::CreateExclusive(path);
        // CreateExclusive made the file; write it afresh with the owner-only mode.
        std::filesystem::remove(path);
        const std::string_view content(reinterpret_cast<const char*>(attachment.Content.data()),
                                       attachment.Content.size());
        WriteFile(path, base::RedactText(content));
    }
    return report;
}

} // namespace tavlo::app
