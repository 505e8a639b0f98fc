/*
 * Answers two questions from the local database: how many items of one kind an owner record holds,
 * and which record is stored under a key. Both classes refuse a null store at construction and
 * check the token before the query, since the store calls take none.
 */
#include "core/viewmodels/stores/OwnerRecordServices.h"

#include "core/data/LocalStore11.h"
#include "core/data/LocalStore3.h"

#include <fmt/format.h>

#include <stdexcept>

namespace tavlo::viewmodels {

OwnerItemCounter::OwnerItemCounter(std::shared_ptr<data::EntryStore> items)
    : items_(std::move(items))
{
    if (!items_)
        throw std::invalid_argument("OwnerItemCounter needs the playlist-item store");
}

async::Task<std::int32_t> OwnerItemCounter::CountAsync(base::Guid id, std::int32_t kind,
                                                       async::CancellationToken token)
{
    // The range check comes before the cast, so only 0, 1 or 2 becomes a ContentKind. A kind of 3
    // throws std::out_of_range even when the token is already cancelled.
    if (kind < 0 || kind > 2)
        throw std::out_of_range(fmt::format("content kind {} is not 0, 1 or 2", kind));
    async::ThrowIfCancellationRequested(token);
    auto items = items_;
    const auto count =
        co_await items->CountRowsForKeyOfKindAsync(id, static_cast<models::ContentKind>(kind));
    co_return static_cast<std::int32_t>(count);
}

OwnerRecordSource::OwnerRecordSource(std::shared_ptr<data::OwnerRecordStore> owners)
    : owners_(std::move(owners))
{
    if (!owners_)
        throw std::invalid_argument("OwnerRecordSource needs the owner-record store");
}

async::Task<std::optional<models::ServiceRecordM>>
OwnerRecordSource::GetAsync(base::Guid parentId, async::CancellationToken token, bool flag)
{
    (void)flag;
    async::ThrowIfCancellationRequested(token);
    auto owners = owners_;
    auto found = co_await owners->GetAsync(parentId);
    co_return found;
}

} // namespace tavlo::viewmodels
