#pragma once

#include "core/viewmodels/lists/ListServices.h"

#include "core/app/playlists/PlaylistRepository.h"
#include "platform/mvvm/ViewModel.h"

#include <memory>
#include <string>
#include <vector>

namespace tavlo::shell {

// One stored entry as the overview lists it.
struct OverviewRow {
    std::string title;
    // The kind of the entry ("Live", "Series · season 1, episode 2").
    std::string subtitle;
    // The stored entry, opened when the row is chosen.
    models::ChannelModel entry;
};

// One playlist's entries in one list, opened from the playlist's tile until the playlist's
// section lists take its place. Loads when it is initialised and raises "Rows" when they
// arrive; a row chosen opens its entry.
class PlaylistOverviewViewModel : public mvvm::ParameterViewModel<models::ServiceRecordK> {
public:
    PlaylistOverviewViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                              std::shared_ptr<mvvm::NavigationService> navigationService,
                              std::shared_ptr<app::PlaylistRepository> playlists,
                              std::shared_ptr<viewmodels::IOpenService> opener);

    using mvvm::ViewModel::Prepare;
    void Prepare(models::ServiceRecordK playlist) override { playlist_ = std::move(playlist); }
    async::Task<void> InitializeAsync() override;
    // The playlist's name, the screen's title.
    std::string Title() const;
    const std::vector<OverviewRow>& Rows() const { return rows_; }
    // Opens the entry of row `index` (the application plays it); a row out of range is ignored.
    async::Task<void> OpenAsync(std::size_t index);

private:
    std::shared_ptr<app::PlaylistRepository> playlists_;
    std::shared_ptr<viewmodels::IOpenService> opener_;
    models::ServiceRecordK playlist_;
    std::vector<OverviewRow> rows_;
};

} // namespace tavlo::shell
