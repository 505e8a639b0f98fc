#pragma once

#include "core/app/jobs/JobServices.h"
#include "net/BackgroundTransferServices.h"

#include <memory>

namespace tavlo::net {
class IBackgroundDownloadManager;
} // namespace tavlo::net

namespace tavlo::app {

// What a transfer manager is handed back for a stored download.
std::vector<net::DownloadRestoreItem> ToRestoreItems(std::vector<DownloadKey> keys);

// Hands the stored plain downloads back to the download manager at start-up; the manager then
// opens its session, which continues the transfers it kept.
class DownloadRestorer : public IDownloadKeySink {
public:
    explicit DownloadRestorer(std::shared_ptr<net::IBackgroundDownloadManager> downloads);
    void Accept(std::vector<DownloadKey> keys) override;

private:
    std::shared_ptr<net::IBackgroundDownloadManager> downloads_;
};

} // namespace tavlo::app
