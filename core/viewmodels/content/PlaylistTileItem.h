#pragma once

#include "core/models/PlaylistRecordFields.h"
#include "core/viewmodels/content/ContentCounts.h"
#include "platform/mvvm/NotifyObject.h"

#include <cstdint>

namespace tavlo::viewmodels {

// One tile of the playlists screen and one row of the search's playlist chooser: a playlist,
// or the tile that adds one. Main thread only.
class PlaylistTileItem : public mvvm::NotifyObject {
public:
    static constexpr std::int32_t kPlaylistKind = 0;
    static constexpr std::int32_t kAddKind = 1;

    PlaylistTileItem(models::ServiceRecordK playlist, std::int32_t kind, ContentCounts counts = {},
                     std::int32_t state = 0)
        : playlist_(std::move(playlist)), kind_(kind), counts_(counts), state_(state)
    {}

    const models::ServiceRecordK& Playlist() const { return playlist_; }
    void SetPlaylist(models::ServiceRecordK playlist);
    std::string Name() const { return models::PlaylistName(playlist_).value_or(std::string()); }
    std::int32_t Kind() const { return kind_; }
    bool IsAddTile() const { return kind_ == kAddKind; }
    std::int32_t ChannelCount() const { return counts_.Channels; }
    // The playlist's entries by content kind, what its subtitle tells.
    const ContentCounts& Counts() const { return counts_; }
    // The playlist's loading state (0 ready, 1 failed, 2 downloaded, 5 updating, 6 storing).
    std::int32_t State() const { return state_; }
    // False while work on the playlist is in progress: the tile shows a spinner.
    bool IsIdle() const { return state_ == 0 || state_ == 1; }
    // Ticked in the search's playlist chooser.
    bool IsSelected() const { return selected_; }
    void SetIsSelected(bool selected);

    const mvvm::PropertyRegistry& Properties() const override;

private:
    models::ServiceRecordK playlist_;
    std::int32_t kind_;
    ContentCounts counts_;
    std::int32_t state_;
    bool selected_ = false;
};

} // namespace tavlo::viewmodels
