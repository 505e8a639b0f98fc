/*
 * Hands recordings to the background download manager and cancels them there by address; no list
 * of them is kept here.
 */
#include "core/viewmodels/services/RecordingTransfers.h"

#include "net/ScheduleBackgroundDownloadManager.h"

namespace tavlo::viewmodels {

RecordingTransfers::RecordingTransfers(
    std::shared_ptr<net::IScheduleBackgroundDownloadManager> manager)
    : manager_(std::move(manager))
{}

async::Task<void>
RecordingTransfers::ScheduleAsync(std::string address, std::string folder, std::string fileName,
                                  base::DateTime start, base::DateTime stop,
                                  std::shared_ptr<models::EventSourceRecord> record)
{
    auto manager = manager_;
    // The manager takes these values as optionals, but here they are always present: an empty
    // folder or file name arrives as an empty string, not as a missing one.
    co_await manager->ScheduleDownload(std::move(address), std::optional<std::string>(folder),
                                       std::optional<std::string>(fileName), std::move(record),
                                       std::optional<base::DateTime>(start),
                                       std::optional<base::DateTime>(stop));
}

bool RecordingTransfers::Cancel(std::string address)
{
    // The lookup comes first because it supplies the answer: false means that no request existed
    // for the address and nothing was cancelled.
    if (!manager_->GetDownloadRequest(address))
        return false;
    manager_->CancelScheduledDownload(std::move(address));
    return true;
}

} // namespace tavlo::viewmodels
