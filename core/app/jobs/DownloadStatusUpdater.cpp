#include "core/app/jobs/DownloadStatusUpdater.h"

#include "core/models/DownloadModelFields.h"
#include "core/models/TransferStatus.h"

#include <filesystem>
#include <stdexcept>

namespace tavlo::app {

namespace {

constexpr std::string_view kContext = "DownloadStatusUpdater";
constexpr auto kCancelled = static_cast<std::int32_t>(models::TransferStatus::Cancelled);
constexpr auto kCompleted = static_cast<std::int32_t>(models::TransferStatus::Completed);

bool IsExistingFile(const std::optional<std::string>& path)
{
    if (!path || path->empty())
        return false;
    std::error_code error;
    return std::filesystem::is_regular_file(*path, error);
}

// Holds the services, not the updater, so an update in flight outlives nothing it needs.
async::Task<void>
Update(std::shared_ptr<base::ILogger> logger, std::shared_ptr<IDownloadReader> reader,
       std::shared_ptr<IDownloadSaver> saver, std::shared_ptr<async::AsyncLock> storing,
       std::optional<base::Guid> downloadId, std::int32_t status, async::CancellationToken token)
{
    logger->Info("{}: status {} reported for download '{}'", kContext, status,
                 downloadId ? downloadId->ToString() : std::string());
    if (!downloadId) {
        logger->Info("{}: the report names no download; nothing to update", kContext);
        co_return;
    }
    // A transfer reports its statuses quickly one after another; stored side by side, an earlier
    // one could land last (a finished download would read as still downloading).
    co_await storing->WaitAsync(token);
    async::AsyncLock::Releaser held(storing.get());
    auto found = co_await reader->GetAsync(*downloadId, token, true);
    if (!found)
        co_return;
    auto model = std::move(*found);
    model.State = DownloadStatusUpdater::StateFor(model, status);
    auto saved = co_await saver->SaveAsync(std::move(model), token, true);
    static_cast<void>(saved);
    logger->Info("{}: status {} stored", kContext, status);
}

} // namespace

DownloadStatusUpdater::DownloadStatusUpdater(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                                             std::shared_ptr<IDownloadReader> reader,
                                             std::shared_ptr<IDownloadSaver> saver)
    : reader_(std::move(reader)), saver_(std::move(saver))
{
    if (!loggerFactory || !reader_ || !saver_)
        throw std::invalid_argument(
            "DownloadStatusUpdater needs a logger factory, a download reader and a saver");
    logger_ = loggerFactory->CreateLogger(kContext);
}

async::Task<void> DownloadStatusUpdater::UpdateStatusAsync(std::optional<base::Guid> downloadId,
                                                           std::int32_t status,
                                                           async::CancellationToken token)
{
    return Update(logger_, reader_, saver_, storing_, downloadId, status, std::move(token));
}

std::int32_t DownloadStatusUpdater::StateFor(models::DownloadModel& model, std::int32_t status)
{
    if (status != kCancelled || !model.HasSchedule())
        return status;
    // A scheduled recording is stopped by cancelling it; what it wrote is the finished file.
    if (IsExistingFile(models::FilePath(model)))
        return kCompleted;
    models::FilePath(model).reset();
    return kCancelled;
}

} // namespace tavlo::app
