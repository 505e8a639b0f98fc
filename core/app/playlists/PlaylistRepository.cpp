/*
 * Gives playlist code one coroutine interface over four data services: records are read through
 * playlists_ and saved through playlistWriter_, entries are read through entries_, and content,
 * stored state and deletion go through content_. New content is written either in one call with
 * ReplaceContentAsync, or by BeginContentAsync followed by SwapInContentAsync on the same staging.
 * The only state held here is the states_ map, guarded by mutex_, which is released before an
 * event is raised or a task is awaited. PlaylistsChanged is raised by SaveAsync and DeleteAsync
 * once their write has succeeded.
 */
#include "core/app/playlists/PlaylistRepository.h"

#include "core/app/playlists/LocalPlaylistFile.h"
#include "core/models/OwnerRecordFields.h"

#include <stdexcept>

namespace tavlo::app {

PlaylistRepository::PlaylistRepository(std::shared_ptr<data::LocalStore8> playlists,
                                       std::shared_ptr<PlaylistData> playlistWriter,
                                       std::shared_ptr<data::LocalStore3> entries,
                                       std::shared_ptr<data::PlaylistContentService> content)
    : playlists_(std::move(playlists)), playlistWriter_(std::move(playlistWriter)),
      entries_(std::move(entries)), content_(std::move(content))
{
    if (!playlists_ || !playlistWriter_ || !entries_ || !content_)
        throw std::invalid_argument("PlaylistRepository needs its four data services");
}

// Works from the fastest reader to the slowest: the map first, then the event, then the database.
// A handler of StateChanged therefore sees the new state in GetState, but may not yet find it in
// GetStoredStateAsync. The token is checked at entry only, so once the map has changed the store
// is attempted as well.
async::Task<void> PlaylistRepository::SetStateAsync(base::Guid playlist, PlaylistState state,
                                                    async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    {
        // The inner scope drops the lock before the event is raised. A handler that calls GetState
        // takes the same non-recursive mutex and would deadlock if it were still held.
        std::lock_guard lock(mutex_);
        states_[playlist] = state;
    }
    // Raised before the store, on the thread that set the state.
    StateChanged.Raise(playlist, state);
    try {
        // Ready asks for the LastUpdate form of the write; the other states, such as Failed, ask
        // for StateOnly.
        co_await content_->SaveStateAsync(
            playlist, static_cast<std::int32_t>(state),
            state == PlaylistState::Ready ? data::PlaylistContentService::StateUpdate::LastUpdate
                                          : data::PlaylistContentService::StateUpdate::StateOnly);
    } catch (const std::exception&) {
        // A state that cannot be stored (a full disk) is still this run's state; the load's
        // own outcome reports the failure.
    }
}

async::Task<std::optional<StoredPlaylistState>>
PlaylistRepository::GetStoredStateAsync(base::Guid playlist, async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    const auto stored = co_await content_->GetStateAsync(playlist);
    if (!stored)
        co_return std::nullopt;
    // The state is kept as the enum's number and cast back here, so renumbering PlaylistState
    // would change the meaning of states stored by earlier runs.
    co_return StoredPlaylistState{static_cast<PlaylistState>(stored->State), stored->UpdatedAt,
                                  stored->LastUpdate};
}

// Reads memory only and never waits for the database. After DeleteAsync the playlist has no state
// here until one is set again.
std::optional<PlaylistState> PlaylistRepository::GetState(base::Guid playlist) const
{
    std::lock_guard lock(mutex_);
    if (auto found = states_.find(playlist); found != states_.end())
        return found->second;
    return std::nullopt;
}

async::Task<models::ServiceRecordK> PlaylistRepository::SaveAsync(models::ServiceRecordK playlist,
                                                                  async::CancellationToken token)
{
    // Passed as a copyable value, not moved, because its Text5 and password are read again after
    // the write.
    auto saved = co_await playlistWriter_->SaveAsync(playlist, token, true);
    // The texts without a column (the password among them) stay with the caller's record.
    saved.Text5 = playlist.Text5;
    models::Password(saved) = models::Password(playlist);
    // A failed save throws before this point, so listeners hear only of completed writes.
    PlaylistsChanged.Raise();
    co_return saved;
}

async::Task<void> PlaylistRepository::DeleteAsync(base::Guid playlist,
                                                  async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    // The database goes first: if the delete throws, the in-memory state stays and no event is
    // raised.
    co_await content_->DeletePlaylistAsync(playlist);
    {
        std::lock_guard lock(mutex_);
        states_.erase(playlist);
    }
    PlaylistsChanged.Raise();
}

async::Task<std::int64_t> PlaylistRepository::CountEntriesAsync(base::Guid playlist,
                                                                async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    const auto count = co_await entries_->CountByOwnerAsync(playlist);
    co_return count;
}

async::Task<std::map<models::ContentKind, std::int64_t>>
PlaylistRepository::CountEntriesPerKindAsync(base::Guid playlist, async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    auto counts = co_await entries_->CountByOwnerPerKindAsync(playlist);
    co_return counts;
}

async::Task<std::vector<models::ServiceRecordK>>
PlaylistRepository::GetPlaylistsAsync(async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    auto all = co_await playlists_->GetAllOrderedAsync();
    co_return all;
}

// The address is taken by value so that it lives in the coroutine's frame and is still valid for
// the second query.
async::Task<std::optional<models::ServiceRecordK>>
PlaylistRepository::FindByAddressAsync(std::string address, async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    if (address.empty())
        co_return std::nullopt;
    // The normal form is tried first, then the address as given. When both are equal, the second
    // query could only repeat the first and is skipped.
    const auto normal = NormalPlaylistAddress(address);
    auto found = co_await playlists_->FindByLookupTextAsync(normal, std::nullopt, false);
    // A playlist stored before addresses were kept in their normal form.
    if (!found && normal != address)
        found = co_await playlists_->FindByLookupTextAsync(address, std::nullopt, false);
    co_return found;
}

async::Task<std::size_t> PlaylistRepository::ReplaceContentAsync(models::ServiceRecordK playlist,
                                                                 std::vector<PlaylistGroup> groups,
                                                                 async::CancellationToken token)
{
    std::vector<data::PlaylistContentGroup> content;
    content.reserve(groups.size());
    // Groups keep their order, and their names and entries are moved out rather than copied. A
    // group without Entries is still stored, with no items: three groups of which the second has
    // none give three content groups, the middle one empty.
    for (auto& group : groups) {
        data::PlaylistContentGroup stored;
        stored.Group.Id = group.Id;
        models::Title(stored.Group) = std::move(group.Name);
        // The parent comes from the group's own PlaylistId, not from the playlist argument, so the
        // caller must have filled it in.
        models::ParentId(stored.Group) = group.PlaylistId;
        if (group.Entries)
            stored.Items = std::move(*group.Entries);
        content.push_back(std::move(stored));
    }
    auto carried =
        co_await content_->ReplaceContentAsync(std::move(playlist), std::move(content), token);
    co_return carried;
}

async::Task<std::shared_ptr<data::PlaylistContentStaging>>
PlaylistRepository::BeginContentAsync(base::Guid playlist, async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    // A playlist's lists show each group's entries together, groups in the order they came.
    auto staging = co_await content_->BeginStagingAsync(
        playlist, data::PlaylistContentStaging::Positions::GroupByGroup);
    co_return staging;
}

// The staging is held by reference across the await, so the caller must keep it alive until the
// returned task has finished.
async::Task<std::size_t>
PlaylistRepository::SwapInContentAsync(models::ServiceRecordK playlist,
                                       data::PlaylistContentStaging& staging,
                                       async::CancellationToken token)
{
    auto carried = co_await content_->SwapInAsync(staging, std::move(playlist), token);
    co_return carried;
}

async::Task<std::vector<models::ChannelModel>>
PlaylistRepository::GetEntriesAsync(base::Guid playlist, async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    // The token is not handed to the query, so a cancellation that arrives after the check above
    // does not stop it. The other entry reads and the counts work the same way.
    auto entries = co_await entries_->GetByOwnerAsync(playlist);
    co_return entries;
}

async::Task<std::vector<models::ChannelModel>>
PlaylistRepository::GetMarkedEntriesAsync(base::Guid playlist, async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    auto entries = co_await entries_->GetMarkedByOwnerAsync(playlist);
    co_return entries;
}

async::Task<std::optional<models::ChannelModel>>
PlaylistRepository::FindEntryAsync(base::Guid key, async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    auto entry = co_await entries_->GetAsync(key);
    co_return entry;
}

} // namespace tavlo::app
