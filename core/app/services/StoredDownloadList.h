#pragma once

#include "core/app/jobs/JobServices.h"
#include "net/BackgroundTransferServices.h"

#include <memory>

namespace tavlo::data {
class LocalStore5;
} // namespace tavlo::data

namespace tavlo::app {

// The stored downloads, for the start-up hand-off (all of them) and for the transfer managers'
// notifications (one by the stream address the managers know it by: Text3, else Text1).
class StoredDownloadList : public IDownloadListSource, public net::DownloadLookup {
public:
    explicit StoredDownloadList(std::shared_ptr<data::LocalStore5> store);

    async::Task<std::vector<models::DownloadModel>>
    GetDownloadsAsync(async::CancellationToken token) override;
    async::Task<std::optional<net::DownloadRecordInfo>>
    FindDownloadAsync(std::string address, async::CancellationToken token) override;

private:
    std::shared_ptr<data::LocalStore5> store_;
};

} // namespace tavlo::app
