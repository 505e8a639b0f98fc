#pragma once

#include "core/viewmodels/items/ITransferRegistry.h"
#include "core/viewmodels/screens/RecordingServices.h"

#include <memory>

namespace tavlo::net {
class IBackgroundDownloadManager;
} // namespace tavlo::net

namespace tavlo::viewmodels {

// The running plain downloads of the background download manager, by stream address: their
// receivers for the list items, and their cancellation.
class DownloadTransfers : public ITransferRegistry, public ITransferManager {
public:
    explicit DownloadTransfers(std::shared_ptr<net::IBackgroundDownloadManager> manager);

    std::shared_ptr<models::TransferReceiver> FindTransfer(std::string sourceAddress) override;
    bool Cancel(std::string address) override;

private:
    std::shared_ptr<net::IBackgroundDownloadManager> manager_;
};

} // namespace tavlo::viewmodels
