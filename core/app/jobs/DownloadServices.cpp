/*
 * Forwards reads and saves of single downloads to the two shared services it was built with,
 * adding only a null check at construction and a cancellation check before a read.
 */
#include "core/app/jobs/DownloadServices.h"

#include "core/data/DownloadDataService.h"
#include "core/data/LocalStore5.h"

#include <stdexcept>

namespace tavlo::app {

StoredDownloads::StoredDownloads(std::shared_ptr<data::LocalStore5> store,
                                 std::shared_ptr<data::DownloadDataService> service)
    : store_(std::move(store)), service_(std::move(service))
{
    if (!store_ || !service_)
        throw std::invalid_argument("StoredDownloads needs the downloads store and data service");
}

async::Task<std::optional<models::DownloadModel>>
StoredDownloads::GetAsync(base::Guid id, async::CancellationToken token, bool flag)
{
    static_cast<void>(flag);
    // The store call takes no token, so a cancelled read can stop only here. This is no coroutine,
    // so the exception reaches the caller directly.
    async::ThrowIfCancellationRequested(token);
    return store_->GetAsync(id);
}

async::Task<models::DownloadModel>
StoredDownloads::SaveAsync(models::DownloadModel model, async::CancellationToken token, bool flag)
{
    return service_->SaveAsync(std::move(model), std::move(token), flag);
}

} // namespace tavlo::app
