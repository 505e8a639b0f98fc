/*
 * Converts stored download keys into the transfer layer's restore items and passes them to the
 * download manager in one call. The conversion is a free function because the recording restorer
 * uses it too.
 */
#include "core/app/services/DownloadRestorer.h"

#include "net/BackgroundDownloadManager.h"

namespace tavlo::app {

// Keeps the order of the keys but may return fewer: of 3 keys with one lacking an address, 2 items
// come back.
std::vector<net::DownloadRestoreItem> ToRestoreItems(std::vector<DownloadKey> keys)
{
    std::vector<net::DownloadRestoreItem> items;
    items.reserve(keys.size());
    for (auto& key : keys) {
        // A download without an address cannot be continued or matched to a transfer.
        if (!key.SourceAddress || key.SourceAddress->empty())
            continue;
        net::DownloadRestoreItem item;
        item.Id = key.Id;
        item.Address = std::move(*key.SourceAddress);
        // A missing file path is handed on as an empty text, and the download is still restored.
        item.FilePath = key.FilePath.value_or(std::string());
        item.State = key.State;
        item.ScheduledStart = key.Start;
        item.ScheduledEnd = key.End;
        items.push_back(std::move(item));
    }
    return items;
}

DownloadRestorer::DownloadRestorer(std::shared_ptr<net::IBackgroundDownloadManager> downloads)
    : downloads_(std::move(downloads))
{}

void DownloadRestorer::Accept(std::vector<DownloadKey> keys)
{
    downloads_->RestoreDownloads(ToRestoreItems(std::move(keys)));
}

} // namespace tavlo::app
