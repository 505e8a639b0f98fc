#include "core/app/services/StoredDownloadList.h"

#include "core/data/LocalStore5.h"

namespace tavlo::app {

StoredDownloadList::StoredDownloadList(std::shared_ptr<data::LocalStore5> store)
    : store_(std::move(store))
{}

async::Task<std::vector<models::DownloadModel>>
StoredDownloadList::GetDownloadsAsync(async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    auto store = store_;
    co_return co_await store->GetAllAsync();
}

async::Task<std::optional<net::DownloadRecordInfo>>
StoredDownloadList::FindDownloadAsync(std::string address, async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    auto store = store_;
    // The managers ask by stream address (Text3); a plain download may only have its key.
    auto downloads = co_await store->GetAllAsync();
    for (const auto& download : downloads) {
        const auto& stream = download.Text3 ? download.Text3 : download.Text1;
        if (!download.Id || stream != address)
            continue;
        // Text4 is the title the lists show; a download without one is named by its address.
        co_return net::DownloadRecordInfo{download.Id->ToString(),
                                          download.Text4.value_or(address)};
    }
    co_return std::nullopt;
}

} // namespace tavlo::app
