#include "core/app/playlists/PlaylistRepository.h"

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

async::Task<void> PlaylistRepository::SetStateAsync(base::Guid playlist, PlaylistState state,
                                                    async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    {
        std::lock_guard lock(mutex_);
        states_[playlist] = state;
    }
    StateChanged.Raise(playlist, state);
    co_return;
}

std::optional<PlaylistState> PlaylistRepository::GetState(base::Guid playlist) const
{
    std::lock_guard lock(mutex_);
    if (auto found = states_.find(playlist); found != states_.end())
        return found->second;
    return std::nullopt;
}

async::Task<void> PlaylistRepository::RemoveContentAsync(base::Guid playlist,
                                                         async::CancellationToken token)
{
    co_await content_->RemoveContentAsync(playlist, token);
}

async::Task<models::ServiceRecordK> PlaylistRepository::SaveAsync(models::ServiceRecordK playlist,
                                                                  async::CancellationToken token)
{
    auto saved = co_await playlistWriter_->SaveAsync(playlist, token, true);
    // The texts without a column (the password among them) stay with the caller's record.
    saved.Text5 = playlist.Text5;
    saved.Text6 = playlist.Text6;
    co_return saved;
}

async::Task<std::vector<models::ServiceRecordK>>
PlaylistRepository::GetPlaylistsAsync(async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    auto all = co_await playlists_->GetAllOrderedAsync();
    co_return all;
}

async::Task<void> PlaylistRepository::SaveContentAsync(std::vector<PlaylistGroup> groups,
                                                       async::CancellationToken token)
{
    std::vector<models::ServiceRecordM> owners;
    owners.reserve(groups.size());
    std::size_t count = 0;
    for (const auto& group : groups)
        count += group.Entries ? group.Entries->size() : 0;
    std::vector<models::ChannelModel> items;
    std::vector<base::Guid> itemGroups;
    items.reserve(count);
    itemGroups.reserve(count);
    for (auto& group : groups) {
        models::ServiceRecordM owner;
        owner.Id = group.Id;
        owner.Text1 = group.Name;
        owner.OwnerId = group.PlaylistId;
        owners.push_back(std::move(owner));
        if (!group.Entries)
            continue;
        for (auto& entry : *group.Entries) {
            items.push_back(std::move(entry));
            itemGroups.push_back(group.Id.value_or(base::Guid::Empty()));
        }
        group.Entries.reset();
    }
    co_await content_->SaveContentAsync(std::move(owners), std::move(items), std::move(itemGroups),
                                        token);
}

async::Task<std::vector<models::ChannelModel>>
PlaylistRepository::GetEntriesAsync(base::Guid playlist, async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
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
