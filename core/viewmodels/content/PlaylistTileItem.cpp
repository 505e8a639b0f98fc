/*
 * Carries the change notifications and bindable names of a playlist tile, whose values are
 * otherwise read straight from its record, counts and state.
 */
#include "core/viewmodels/content/PlaylistTileItem.h"

namespace tavlo::viewmodels {

void PlaylistTileItem::SetPlaylist(models::ServiceRecordK playlist)
{
    // Stored before notifying, because Name is computed from this record on each read.
    playlist_ = std::move(playlist);
    RaisePropertyChanged("Name");
    RaisePropertyChanged("Playlist");
}

void PlaylistTileItem::SetIsSelected(bool selected)
{
    SetProperty(selected_, selected, "IsSelected");
}

const mvvm::PropertyRegistry& PlaylistTileItem::Properties() const
{
    // Built once and shared; IsSelected alone has a setter.
    static const auto registry =
        mvvm::PropertyRegistry::Extending(NotifyObject::Properties())
            .Add("Name", &PlaylistTileItem::Name)
            .Add("Kind", &PlaylistTileItem::Kind)
            .Add("ChannelCount", &PlaylistTileItem::ChannelCount)
            .Add("IsIdle", &PlaylistTileItem::IsIdle)
            .Add("IsSelected", &PlaylistTileItem::IsSelected, &PlaylistTileItem::SetIsSelected);
    return registry;
}

} // namespace tavlo::viewmodels
