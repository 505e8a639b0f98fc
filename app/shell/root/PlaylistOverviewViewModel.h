#pragma once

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
};

// The stored playlists' entries in one list: the root screen until the sidebar takes its
// place. Loads when it is initialised and raises "Rows" when they arrive.
class PlaylistOverviewViewModel : public mvvm::ViewModel {
public:
    PlaylistOverviewViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                              std::shared_ptr<mvvm::NavigationService> navigationService,
                              std::shared_ptr<app::PlaylistRepository> playlists);

    async::Task<void> InitializeAsync() override;
    const std::vector<OverviewRow>& Rows() const { return rows_; }

private:
    std::shared_ptr<app::PlaylistRepository> playlists_;
    std::vector<OverviewRow> rows_;
};

} // namespace tavlo::shell
