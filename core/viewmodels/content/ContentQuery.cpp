/*
 * Answers the content lists' queries by handing each one to the entry store and returning its rows
 * unchanged, with no filtering or sorting here. The only state is the shared store pointer. Each
 * query copies that pointer before it suspends, so a query already waiting on the store no longer
 * touches the ContentQuery object.
 */
#include "core/viewmodels/content/ContentQuery.h"

#include "core/data/LocalStore3.h"

#include <utility>

namespace tavlo::viewmodels {

ContentQuery::ContentQuery(std::shared_ptr<data::EntryStore> store) : store_(std::move(store))
{}

async::Task<std::vector<models::ChannelModel>>
ContentQuery::GetByOwnerAsync(base::Guid group, models::ContentKind kind)
{
    auto store = store_;
    auto rows = co_await store->GetRowsForKeyOfKindAsync(group, kind);
    co_return rows;
}

async::Task<std::vector<models::ChannelModel>>
ContentQuery::GetByParentAsync(base::Guid playlist, models::ContentKind kind)
{
    auto store = store_;
    auto rows = co_await store->GetMarkedByOwnerAndKindAsync(playlist, kind);
    co_return rows;
}

async::Task<std::vector<models::ChannelModel>>
ContentQuery::GetByKindAsync(std::optional<models::ContentKind> kind)
{
    auto store = store_;
    auto rows = co_await store->GetMarkedAsync(kind);
    co_return rows;
}

async::Task<std::vector<models::ChannelModel>>
ContentQuery::QueryAsync(std::optional<std::string> filter, std::optional<base::Guid> group,
                         std::optional<base::Guid> playlist, models::ContentKind kind)
{
    auto store = store_;
    // The store takes a list of playlists: without a playlist this is still one element, an empty
    // optional, not an empty list.
    std::vector<std::optional<base::Guid>> playlists{playlist};
    auto rows = co_await store->SearchAsync(std::move(filter), kind, group, std::move(playlists));
    co_return rows;
}

} // namespace tavlo::viewmodels
