/*
 * Answers lookups and cancellations by address straight from the download manager, keeping no list
 * of its own.
 */
#include "core/viewmodels/services/DownloadTransfers.h"

#include "net/BackgroundDownloadManager.h"

namespace tavlo::viewmodels {

DownloadTransfers::DownloadTransfers(std::shared_ptr<net::IBackgroundDownloadManager> manager)
    : manager_(std::move(manager))
{}

std::shared_ptr<models::TransferReceiver> DownloadTransfers::FindTransfer(std::string sourceAddress)
{
    return manager_->GetProgressReceiver(std::move(sourceAddress));
}

bool DownloadTransfers::Cancel(std::string address)
{
    // Checked first so the caller learns whether there was a request to cancel; the address is
    // still needed below, so it is not moved yet.
    if (!manager_->GetDownloadRequest(address))
        return false;
    manager_->CancelDownload(std::move(address));
    return true;
}

} // namespace tavlo::viewmodels
