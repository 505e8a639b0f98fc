#pragma once

#include "core/app/texts/TextService.h"
#include "platform/mvvm/AsyncCommand.h"
#include "platform/mvvm/NavigationService.h"
#include "platform/mvvm/ViewModel.h"

#include <memory>
#include <string>

namespace tavlo::viewmodels {

// The first-run guide over the playlists screen: one explanation for each thing a new user does
// first (open a playlist, add one, change one) and how the guide goes away. CloseCommand closes
// it. Without the application's texts the explanations stay empty. Main thread only.
class OnBoardingViewModel : public mvvm::ViewModel {
public:
    OnBoardingViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                        std::shared_ptr<mvvm::NavigationService> navigationService,
                        std::shared_ptr<app::TextService> texts = nullptr);

    // What a click on a playlist opens.
    const std::string& OpenPlaylistText() const { return openPlaylistText_; }
    // The ways of adding a playlist.
    const std::string& AddPlaylistText() const { return addPlaylistText_; }
    // Where a playlist's own actions are.
    const std::string& PlaylistActionsText() const { return playlistActionsText_; }
    // How the guide goes away.
    const std::string& DismissText() const { return dismissText_; }
    const std::shared_ptr<mvvm::AsyncCommand<>>& CloseCommand() const { return closeCommand_; }

    const mvvm::PropertyRegistry& Properties() const override;

private:
    async::Task<void> CloseAsync(async::CancellationToken token);

    std::string openPlaylistText_;
    std::string addPlaylistText_;
    std::string playlistActionsText_;
    std::string dismissText_;
    std::shared_ptr<mvvm::AsyncCommand<>> closeCommand_;
};

} // namespace tavlo::viewmodels
