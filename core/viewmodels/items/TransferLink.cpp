/*
 * Finds a download's live transfer by source address and stamps the download's key on it.
 */
#include "core/viewmodels/items/TransferLink.h"

#include "core/models/DownloadModelFields.h"

namespace tavlo::viewmodels {

std::shared_ptr<models::EventSourceRecord>
TransferLink::FindTransfer(ITransferRegistry& registry, const models::DownloadModel* download)
{
    if (download == nullptr)
        return nullptr;
    auto transfer = std::dynamic_pointer_cast<models::EventSourceRecord>(
        registry.FindTransfer(SourceAddress(*download).value_or("")));
    // A download without a key leaves the transfer's own Id untouched.
    if (transfer && download->Id)
        transfer->Id = download->Id;
    return transfer;
}

} // namespace tavlo::viewmodels
