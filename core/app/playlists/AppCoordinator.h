#pragma once

#include "core/app/playlists/CoordinatorServices.h"
#include "core/app/CoreConstants.h"
#include "core/app/playlists/IAppCoordinator.h"
#include "core/app/playlists/PlaylistContentReader.h"
#include "core/app/playlists/PlaylistTriggers.h"
#include "core/models/INotificationSink.h"
#include "platform/async/AsyncLock.h"
#include "platform/base/Clock.h"
#include "platform/base/Logger.h"
#include "platform/base/Subscription.h"
#include "platform/mvvm/IDialogService.h"
#include "platform/mvvm/TextProvider.h"

#include <memory>

namespace tavlo::app {

// Runs the playlist work over the stores, the parsers and the network: update, import, reload
// and the storing of read content. Owns the single-entry lock that makes imports run one at a
// time, and imports the playlists that its two triggers name. One shared instance.
class AppCoordinator : public IAppCoordinator, public std::enable_shared_from_this<AppCoordinator> {
public:
    struct Services {
        std::shared_ptr<base::ILoggerFactory> Loggers;
        std::shared_ptr<IPlaylistResolver> Resolver;
        std::shared_ptr<IPlaylistStore> PlaylistStore;
        std::shared_ptr<IPlaylistContentStore> ContentStore;
        std::shared_ptr<ILinkService> Links;
        std::shared_ptr<IPlaylistSource> PlaylistSource;
        std::shared_ptr<IContentRefresher> Refresher;
        std::shared_ptr<models::INotificationSink> Notifier;
        std::shared_ptr<mvvm::IDialogService> Dialogs;
        std::shared_ptr<mvvm::TextProvider> Texts;
        std::shared_ptr<PlaylistContentReader> Reader;
        std::shared_ptr<IEntryLookup> EntryLookup;
        std::shared_ptr<IPlaylistTextTrigger> TextTrigger;
        std::shared_ptr<IPlaylistPayloadTrigger> PayloadTrigger;
        std::shared_ptr<base::IClock> Clock;
        // How long an import waits for the one running before it gives up.
        base::TimeSpan ImportLockTimeout = kImportLockTimeout;
    };

    // Subscribes to both triggers. Throws std::invalid_argument naming a missing service.
    explicit AppCoordinator(Services services);
    ~AppCoordinator() override;

    async::Task<void> UpdatePlaylistAsync(models::ServiceRecordK playlist, bool showLoading,
                                          async::CancellationToken token) override;
    async::Task<void> ImportPlaylistAsync(std::string text, async::CancellationToken token,
                                          std::optional<std::string> password) override;
    async::Task<bool> ReloadPlaylistAsync(models::ServiceRecordK playlist, bool showAlerts,
                                          async::CancellationToken token) override;
    async::Task<void> StorePlaylistContentAsync(PlaylistContent content,
                                                async::CancellationToken token) override;

    // The trigger handlers: start the import of the playlist the text names and return at once.
    // A payload is JSON with the address in "playlist"; a malformed one is logged and dropped.
    void OnPlaylistTextRaised(const void* sender, std::string text);
    void OnPlaylistPayloadRaised(const void* sender, std::string payload);

    // Imports the known playlist that the text names, telling the user first when `notify`.
    async::Task<void> HandlePlaylistTextAsync(std::string text, bool notify);

    // The name of a notification about a playlist.
    static std::string NotificationIdentifier(const std::optional<base::Guid>& playlist);

private:
    async::Task<std::optional<std::vector<PlaylistGroup>>>
    ReadPlaylistAsync(models::ServiceRecordK playlist, bool showAlerts,
                      async::CancellationToken token);
    async::Task<void> SetStateAsync(std::optional<base::Guid> playlist, PlaylistState state,
                                    async::CancellationToken token);
    async::Task<void> NotifyAsync(models::NotificationMessage message,
                                  async::CancellationToken token);
    async::Task<void> PurgeLinksAsync(async::CancellationToken token);
    std::string Text(const char* key) const;
    // Dialogs are shown on the main thread, whatever thread the work is on.
    void ShowAlert(std::string message);
    void SetLoading(bool shown);

    async::AsyncLock lock_;
    Services services_;
    std::shared_ptr<base::ILogger> logger_;
    base::Subscription textSubscription_;
    base::Subscription payloadSubscription_;
};

} // namespace tavlo::app
