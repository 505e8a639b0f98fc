#pragma once

#include "core/app/jobs/DownloadServices.h"
#include "platform/async/AsyncLock.h"
#include "platform/base/Logger.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace tavlo::app {

// Applies the status a transfer reports to the stored download it belongs to: the download's
// state becomes the status, except that a scheduled download that ended as cancelled (4) with
// its file on disk is finished (3), and one without a file loses its path. Reports are stored
// one after the other in the order they came, so a later status is never overwritten by an
// earlier one that took longer to store. Thread-safe.
class DownloadStatusUpdater {
public:
    DownloadStatusUpdater(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                          std::shared_ptr<IDownloadReader> reader,
                          std::shared_ptr<IDownloadSaver> saver);

    // `downloadId` is the reporting transfer's download key; none (or no stored download) ends
    // the update quietly after logging. Reader and saver failures fail the task.
    async::Task<void> UpdateStatusAsync(std::optional<base::Guid> downloadId, std::int32_t status,
                                        async::CancellationToken token);

    // The state stored for `status` on `model` (may clear the model's file path).
    static std::int32_t StateFor(models::DownloadModel& model, std::int32_t status);

private:
    std::shared_ptr<base::ILogger> logger_;
    std::shared_ptr<IDownloadReader> reader_;
    std::shared_ptr<IDownloadSaver> saver_;
    // Held by the update being stored; the next report waits for it.
    std::shared_ptr<async::AsyncLock> storing_ = std::make_shared<async::AsyncLock>();
};

} // namespace tavlo::app
