#pragma once

#include "core/models/DownloadModel.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/base/Guid.h"

#include <memory>
#include <optional>

namespace tavlo::data {
class LocalStore5;
class DownloadDataService;
} // namespace tavlo::data

namespace tavlo::app {

// Reads one stored download by its key. The flag belongs to the implementation (the stored
// downloads ignore it).
class IDownloadReader {
public:
    virtual ~IDownloadReader() = default;
    virtual async::Task<std::optional<models::DownloadModel>>
    GetAsync(base::Guid id, async::CancellationToken token, bool flag) = 0;
};

// Stores a changed download and answers the stored state.
class IDownloadSaver {
public:
    virtual ~IDownloadSaver() = default;
    virtual async::Task<models::DownloadModel>
    SaveAsync(models::DownloadModel model, async::CancellationToken token, bool flag) = 0;
};

// Both over the local database: reads through the downloads store, writes through the
// downloads data service (which raises its Changed event).
class StoredDownloads : public IDownloadReader, public IDownloadSaver {
public:
    StoredDownloads(std::shared_ptr<data::LocalStore5> store,
                    std::shared_ptr<data::DownloadDataService> service);

    async::Task<std::optional<models::DownloadModel>>
    GetAsync(base::Guid id, async::CancellationToken token, bool flag) override;
    async::Task<models::DownloadModel>
    SaveAsync(models::DownloadModel model, async::CancellationToken token, bool flag) override;

private:
    std::shared_ptr<data::LocalStore5> store_;
    std::shared_ptr<data::DownloadDataService> service_;
};

} // namespace tavlo::app
