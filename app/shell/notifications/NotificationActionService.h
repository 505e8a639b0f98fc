#pragma once

#include "app/shell/notifications/INotificationActionService.h"
#include "core/app/playlists/PlaylistRepository.h"
#include "core/viewmodels/content/PlaylistOpener.h"
#include "platform/base/Logger.h"
#include "platform/mvvm/NavigationService.h"

#include <memory>
#include <stdexcept>

namespace tavlo::di {
class ServiceCollection;
}

namespace tavlo::shell {

// Opens the screen a notification is about: a playlist's notification (loaded, updated, failed)
// its section lists, as its tile does; a download's or a recording's the downloads screen
// (TDownloads, which lists every download and recording, as the menu opens it). A playlist that
// is gone by then opens nothing and says so in the log. Main thread.
template <typename TDownloads> class NotificationActionService : public INotificationActionService {
public:
    NotificationActionService(std::shared_ptr<mvvm::NavigationService> navigation,
                              std::shared_ptr<viewmodels::IPlaylistOpener> playlistOpener,
                              std::shared_ptr<app::PlaylistRepository> playlists,
                              std::shared_ptr<base::ILoggerFactory> loggers)
        : navigation_(std::move(navigation)), playlistOpener_(std::move(playlistOpener)),
          playlists_(std::move(playlists))
    {
        if (!navigation_ || !playlistOpener_ || !playlists_ || !loggers)
            throw std::invalid_argument("NotificationActionService needs the navigation, the "
                                        "playlist opener, the playlists and a logger factory");
        logger_ = loggers->CreateLogger("NotificationActions");
    }

    async::Task<bool> OpenPlaylistAsync(base::Guid key) override
    {
        auto playlists = playlists_;
        const auto stored = co_await playlists->GetPlaylistsAsync({});
        for (const auto& playlist : stored) {
            if (playlist.Id != key)
                continue;
            auto opener = playlistOpener_;
            co_await opener->OpenAsync(playlist, {});
            co_return true;
        }
        logger_->Info("The playlist a notification was about is gone; nothing to open");
        co_return false;
    }

    async::Task<bool> OpenDownloadAsync(base::Guid) override
    {
        auto navigation = navigation_;
        const bool shown = co_await navigation->template NavigateAsync<TDownloads>();
        co_return shown;
    }

private:
    std::shared_ptr<mvvm::NavigationService> navigation_;
    std::shared_ptr<viewmodels::IPlaylistOpener> playlistOpener_;
    std::shared_ptr<app::PlaylistRepository> playlists_;
    std::shared_ptr<base::ILogger> logger_;
};

// Registers the application's notification actions as its INotificationActionService.
void AddNotificationActions(di::ServiceCollection& services);

} // namespace tavlo::shell
