#pragma once

#include "net/BackgroundTransferServices.h"

#include <memory>

namespace tavlo::app {

class DownloadStatusUpdater;

// Keeps the stored downloads in step with the transfers the managers continue after a restart:
// each state a restored transfer reports is written to its stored download.
class RestoredDownloadStates : public net::DownloadStateListener {
public:
    explicit RestoredDownloadStates(std::shared_ptr<DownloadStatusUpdater> updater);

    async::Task<void>
    OnDownloadStateChangedAsync(std::shared_ptr<models::EventSourceRecord> receiver,
                                std::int32_t state, async::CancellationToken token) override;

private:
    std::shared_ptr<DownloadStatusUpdater> updater_;
};

} // namespace tavlo::app
