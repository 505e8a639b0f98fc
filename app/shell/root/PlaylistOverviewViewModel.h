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
    // The playlist and the kind of the entry ("Tavlo Demo · Live").
    std::string subtitle;
    // The stored entry, opened when the row is chosen.
    models::ChannelModel entry;
};

// The stored playlists' entries in one list: the root screen until the sidebar takes its
// place. Loads when it is initialised and raises "Rows" when they arrive.
class PlaylistOverviewViewModel : public mvvm::ViewModel {
public:
    PlaylistOverviewViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                              std::shared_ptr<mvvm::NavigationService> navigationService,
                              std::shared_ptr<app::PlaylistRepository> playlists,
                              std::shared_ptr<viewmodels::IOpenService> opener);

    async::Task<void> InitializeAsync() override;
    const std::vector<OverviewRow>& Rows() const { return rows_; }
    // Opens the entry of row `index` (the application plays it); a row out of range is ignored.
    async::Task<void> OpenAsync(std::size_t index);

private:
    std::shared_ptr<app::PlaylistRepository> playlists_;
    std::shared_ptr<viewmodels::IOpenService> opener_;
    std::vector<OverviewRow> rows_;
};

} // namespace tavlo::shell
