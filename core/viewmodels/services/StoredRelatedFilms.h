#pragma once

#include "core/data/StoreAliases.h"
#include "core/viewmodels/content/FilmDetailServices.h"

#include <memory>

namespace tavlo::viewmodels {

class ContentQuery;

// The films beside a film, from the local database: the films of the group that holds it (of
// the playlist's marked films when that group is a list's special entry), the film itself left
// out. A film in no group has none.
class StoredRelatedFilms : public IRelatedFilmSource {
public:
    StoredRelatedFilms(std::shared_ptr<data::OwnerRecordStore> owners,
                       std::shared_ptr<ContentQuery> entries);

    async::Task<std::vector<models::ChannelModel>>
    GetRelatedAsync(models::ChannelModel film, async::CancellationToken token) override;

private:
    std::shared_ptr<data::OwnerRecordStore> owners_;
    std::shared_ptr<ContentQuery> entries_;
};

} // namespace tavlo::viewmodels
