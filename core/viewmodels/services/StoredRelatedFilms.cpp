/*
 * Finds the films stored beside a given film by first looking up the record that holds it, then
 * querying that record's films. What the owner lookup returns decides which query runs, and a film
 * without a key or an owner gives an empty list.
 */
#include "core/viewmodels/services/StoredRelatedFilms.h"

#include "core/data/LocalStore11.h"
#include "core/models/OwnerRecordFields.h"
#include "core/viewmodels/content/ContentQuery.h"

#include <algorithm>

namespace tavlo::viewmodels {

StoredRelatedFilms::StoredRelatedFilms(std::shared_ptr<data::OwnerRecordStore> owners,
                                       std::shared_ptr<ContentQuery> entries)
    : owners_(std::move(owners)), entries_(std::move(entries))
{}

async::Task<std::vector<models::ChannelModel>>
StoredRelatedFilms::GetRelatedAsync(models::ChannelModel film, async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    if (!film.Id)
        co_return std::vector<models::ChannelModel>{};
    auto owners = owners_;
    const auto owner = co_await owners->FindRecordForKeyAsync(*film.Id);
    if (!owner)
        co_return std::vector<models::ChannelModel>{};
    auto entries = entries_;
    std::vector<models::ChannelModel> films;
    if (models::Marker(*owner)) {
        // A marked owner is queried through its parent's key, not its own; an absent parent key
        // becomes a default Guid.
        films = co_await entries->GetByParentAsync(models::ParentId(*owner).value_or(base::Guid()),
                                                   models::ContentKind::Film);
    } else if (owner->Id) {
        films = co_await entries->GetByOwnerAsync(*owner->Id, models::ContentKind::Film);
    }
    // film.Id is set by this point, so a result without an Id never matches and stays in.
    std::erase_if(films, [&](const models::ChannelModel& other) { return other.Id == film.Id; });
    co_return films;
}

} // namespace tavlo::viewmodels
