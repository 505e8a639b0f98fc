/*
 * Announces changed playlist content over the messenger and works out which entries a load added
 * by comparing the stored keys with those noted before it. The result goes out as one message per
 * content type, and each message is also kept under the mutex so a late reader gets the same one.
 */
#include "core/app/playlists/ContentRefresher.h"

#include "core/data/LocalStore3.h"

#include <array>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tavlo::app {

namespace {

// The lists' content type of each kind of entry.
std::int32_t ContentTypeOf(models::ContentKind kind)
{
    switch (kind) {
    case models::ContentKind::Film:
        return models::ListRefreshMessage::kFilmList;
    case models::ContentKind::Series:
        return models::ListRefreshMessage::kSeriesList;
    case models::ContentKind::Live:
        // Live shares the return below the switch with any value outside the enumerators, so an
        // unexpected kind is counted as live.
        break;
    }
    return models::ListRefreshMessage::kLiveList;
}

} // namespace

ContentRefresher::ContentRefresher(std::shared_ptr<base::Messenger> messages,
                                   std::shared_ptr<data::EntryStore> entries)
    : messages_(std::move(messages)), entries_(std::move(entries))
{
    if (!messages_)
        throw std::invalid_argument("ContentRefresher needs the messenger");
}

async::Task<void> ContentRefresher::RefreshAsync(std::optional<base::Guid> playlist,
                                                 async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    messages_->Publish(PlaylistContentChangedMessage(this, playlist));
    co_return;
}

async::Task<void> ContentRefresher::PublishNewEntriesAsync(ContentBefore before,
                                                           async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    if (!entries_)
        co_return;
    auto entries = entries_;
    std::vector<data::EntryStore::KeyAndKind> keys;
    try {
        keys = co_await entries->GetKeysByOwnerAsync(before.Playlist);
    } catch (const std::exception&) {
        // A failed key read ends quietly: nothing is published and the messages kept from an
        // earlier load stay.
        co_return;
    }
    // The store call takes no token, so a cancellation during the read is noticed here, before
    // anything is published.
    async::ThrowIfCancellationRequested(token);
    // Seeding all three types makes a type without new entries still send an empty message, which
    // replaces the kept one of the previous load.
    std::map<std::int32_t, std::vector<base::Guid>> brought{
        {models::ListRefreshMessage::kLiveList, {}},
        {models::ListRefreshMessage::kFilmList, {}},
        {models::ListRefreshMessage::kSeriesList, {}}};
    for (const auto& key : keys) {
        auto& named = brought[ContentTypeOf(key.ContentKind)];
        // With earlier keys {A, B} and stored live keys A, C, B, D, the live message names C and
        // D; of 600 new ones it names the first 500.
        if (named.size() < kMaxNamedEntries && !before.Keys.contains(key.Key))
            named.push_back(key.Key);
    }
    for (auto& [contentType, named] : brought) {
        models::ListRefreshMessage message(this, std::move(named), before.Playlist, contentType);
        {
            // The lock ends before Publish, so a handler running inside it can call
            // LatestNewEntries without deadlocking and already finds this message.
            std::lock_guard lock(mutex_);
            latest_.insert_or_assign(contentType, message);
            latestPlaylist_ = before.Playlist;
        }
        messages_->Publish(message);
    }
}

std::optional<models::ListRefreshMessage>
ContentRefresher::LatestNewEntries(std::int32_t contentType) const
{
    std::lock_guard lock(mutex_);
    auto found = latest_.find(contentType);
    if (found == latest_.end())
        return std::nullopt;
    return found->second;
}

std::optional<base::Guid> ContentRefresher::LatestLoadedPlaylist() const
{
    std::lock_guard lock(mutex_);
    return latestPlaylist_;
}

} // namespace tavlo::app
