/*
 * Looks up a stored download by its text key in the download store.
 */
#include "core/viewmodels/stores/DownloadLookup.h"

#include "core/data/LocalStore5.h"

#include <stdexcept>

namespace tavlo::viewmodels {

DownloadLookup::DownloadLookup(std::shared_ptr<data::DownloadStore> store)
    : store_(std::move(store))
{
    if (!store_)
        throw std::invalid_argument("DownloadLookup needs a download store");
}

async::Task<std::optional<models::DownloadModel>>
DownloadLookup::GetByKeyAsync(std::string key, async::CancellationToken token)
{
    // The token is checked only here; the store call takes none, so a later cancel does not stop
    // the query.
    async::ThrowIfCancellationRequested(token);
    auto store = store_;
    auto found = co_await store->FindDownloadWithTextAsync(std::move(key));
    co_return found;
}

} // namespace tavlo::viewmodels
