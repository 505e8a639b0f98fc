/*
 * Answers a search by joining three stores in turn: the entry store gives the matches, the group
 * store says which group holds each match, and the playlist store supplies the names. The last two
 * answers become lookup maps, and one pass over the matches fills in the results, so their order
 * is the one the entry store gave.
 */
#include "core/viewmodels/search/EntrySearch.h"

#include "core/data/LocalStore11.h"
#include "core/data/LocalStore3.h"
#include "core/data/LocalStore8.h"
#include "core/models/OwnerRecordFields.h"

#include <map>

namespace tavlo::viewmodels {

EntrySearch::EntrySearch(std::shared_ptr<data::EntryStore> entries,
                         std::shared_ptr<data::OwnerRecordStore> groups,
                         std::shared_ptr<data::PlaylistStore> playlists)
    : entries_(std::move(entries)), groups_(std::move(groups)), playlists_(std::move(playlists))
{}

async::Task<std::vector<SearchResult>>
EntrySearch::FindAsync(std::string text, models::ContentKind kind,
                       std::vector<models::ServiceRecordK> playlists)
{
    // Copied before the first co_await, so the coroutine no longer reads `this` once it has
    // suspended.
    auto entries = entries_;
    auto groups = groups_;
    auto stored = playlists_;
    std::vector<std::optional<base::Guid>> keys;
    for (const auto& playlist : playlists)
        if (playlist.Id)
            keys.push_back(playlist.Id);
    // Playlists were chosen but none of them is stored: nothing can be found in them.
    if (!playlists.empty() && keys.empty())
        co_return std::vector<SearchResult>{};
    auto found = co_await entries->SearchAsync(std::move(text), kind, std::nullopt, keys);
    std::vector<base::Guid> items;
    items.reserve(found.size());
    for (const auto& entry : found)
        if (entry.Id)
            items.push_back(*entry.Id);
    const auto holdings = co_await groups->GetHoldingsAsync(std::move(items));
    // Points into `holdings`, which must therefore stay alive and unchanged until the results are
    // built. emplace keeps the first group seen: an entry held by groups A and then B is shown
    // under A.
    std::map<base::Guid, const models::ServiceRecordM*> groupOf;
    for (const auto& holding : holdings)
        groupOf.emplace(holding.Item, &holding.Record);
    const auto all = co_await stored->GetAllOrderedAsync();
    std::map<base::Guid, std::string> playlistNames;
    for (const auto& playlist : all)
        if (playlist.Id)
            playlistNames[*playlist.Id] = models::PlaylistName(playlist).value_or(std::string());

    std::vector<SearchResult> results;
    results.reserve(found.size());
    for (auto& entry : found) {
        SearchResult result;
        if (entry.Id)
            if (const auto group = groupOf.find(*entry.Id); group != groupOf.end()) {
                result.GroupId = group->second->Id;
                result.GroupTitle = models::Title(*group->second).value_or(std::string());
            }
        // The playlist is read here because the entry is moved into the result below. An entry
        // whose playlist is not found keeps an empty PlaylistName.
        if (const auto& playlist = models::PlaylistId(entry))
            if (const auto name = playlistNames.find(*playlist); name != playlistNames.end())
                result.PlaylistName = name->second;
        result.Entry = std::move(entry);
        results.push_back(std::move(result));
    }
    co_return results;
}

} // namespace tavlo::viewmodels
