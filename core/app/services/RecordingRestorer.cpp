/*
 * Passes stored recordings to their manager through the same conversion as plain downloads, so
 * recordings without an address are left out here too.
 */
#include "core/app/services/RecordingRestorer.h"

#include "core/app/services/DownloadRestorer.h"
#include "net/ScheduleBackgroundDownloadManager.h"

namespace tavlo::app {

RecordingRestorer::RecordingRestorer(
    std::shared_ptr<net::IScheduleBackgroundDownloadManager> recordings)
    : recordings_(std::move(recordings))
{}

void RecordingRestorer::Accept(std::vector<DownloadKey> keys)
{
    recordings_->RestoreScheduledDownloads(ToRestoreItems(std::move(keys)));
}

} // namespace tavlo::app
