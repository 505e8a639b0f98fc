#pragma once

#include "core/app/playlists/PlaylistRepository.h"
#include "core/ingest/RefreshRule.h"
#include "core/models/ServiceRecords.h"
#include "platform/mvvm/AsyncCommand.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/mvvm/ViewModel.h"

#include <memory>
#include <optional>
#include <vector>

namespace tavlo::viewmodels {

// Lets the user choose how often one playlist reloads on its own: opened with the playlist's
// record, it shows the stored interval and every interval, takes a choice (directly or through
// the interval picker) and stores it into the playlist on save. No interval means the playlist
// never reloads on its own, so an absent choice is stored as absent. Main thread only.
class PlaylistReloadSettingsViewModel : public mvvm::ParameterViewModel<models::ServiceRecordK> {
public:
    using Interval = ingest::RefreshInterval;

    PlaylistReloadSettingsViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                                    std::shared_ptr<mvvm::NavigationService> navigationService,
                                    std::shared_ptr<app::PlaylistRepository> playlists);

    using ParameterViewModel::Prepare;
    void Prepare(models::ServiceRecordK playlist) override;

    const models::ServiceRecordK& Playlist() const { return playlist_; }
    std::optional<Interval> CurrentInterval() const { return interval_; }
    void SetInterval(Interval interval);

    const std::shared_ptr<mvvm::ObservableCollection<Interval>>& Intervals() const
    {
        return intervals_;
    }
    const std::shared_ptr<mvvm::AsyncCommand<>>& CloseCommand() const { return closeCommand_; }
    const std::shared_ptr<mvvm::AsyncCommand<>>& SaveCommand() const { return saveCommand_; }
    const std::shared_ptr<mvvm::AsyncCommand<>>& ChooseIntervalCommand() const
    {
        return chooseCommand_;
    }

    async::Task<void> SaveAsync(async::CancellationToken token);
    async::Task<void> ChooseIntervalAsync(async::CancellationToken token);

    const mvvm::PropertyRegistry& Properties() const override;

private:
    std::shared_ptr<app::PlaylistRepository> playlists_;
    models::ServiceRecordK playlist_;
    std::optional<Interval> interval_;
    std::shared_ptr<mvvm::ObservableCollection<Interval>> intervals_;
    std::shared_ptr<mvvm::AsyncCommand<>> closeCommand_;
    std::shared_ptr<mvvm::AsyncCommand<>> saveCommand_;
    std::shared_ptr<mvvm::AsyncCommand<>> chooseCommand_;
};

} // namespace tavlo::viewmodels
