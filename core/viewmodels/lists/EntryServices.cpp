/*
 * Answers lookups of link rows and of the items they name by passing each call to one of two
 * shared stores. Every coroutine copies its store pointer before it waits, so the store outlives
 * the wait even if this object does not.
 */
#include "core/viewmodels/lists/EntryServices.h"

#include "core/data/LocalStore10.h"
#include "core/data/LocalStore3.h"

namespace tavlo::viewmodels {

StoredEntries::StoredEntries(std::shared_ptr<data::LinkStore> links,
                             std::shared_ptr<data::EntryStore> channels)
    : links_(std::move(links)), channels_(std::move(channels))
{}

async::Task<std::vector<models::LinkModel>>
StoredEntries::GetAllEntriesAsync(std::optional<std::string>, bool)
{
    auto links = links_;
    auto all = co_await links->GetAllAsync();
    co_return all;
}

async::Task<std::optional<models::LinkModel>>
StoredEntries::FindEntryAsync(models::ChannelModel model, async::CancellationToken token)
{
    // Cancellation counts only here, before the query; the store call gets no token.
    async::ThrowIfCancellationRequested(token);
    auto links = links_;
    auto found = co_await links->FindLinkForAsync(model.Id);
    co_return found;
}

async::Task<std::optional<models::ChannelModel>>
StoredEntries::GetRecordAsync(base::Guid key, std::optional<std::string>, bool)
{
    auto channels = channels_;
    // Only the key selects the record; the option and the flag are ignored.
    auto found = co_await channels->GetAsync(key);
    co_return found;
}

} // namespace tavlo::viewmodels
