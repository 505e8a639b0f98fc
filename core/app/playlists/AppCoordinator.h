#pragma once

#include "core/app/CoreConstants.h"
#include "core/app/playlists/ContentRefresher.h"
#include "core/app/playlists/HttpPlaylistSource.h"
#include "core/app/playlists/LinkRepository.h"
#include "core/app/playlists/PlaylistContentReader.h"
#include "core/app/playlists/PlaylistRepository.h"
#include "core/app/playlists/PlaylistTriggers.h"
#include "core/app/playlists/StagedContentWriter.h"
#include "core/models/INotificationSink.h"
#include "core/models/PlaylistRecordFields.h"
#include "platform/async/AsyncLock.h"
#include "platform/base/Clock.h"
#include "platform/base/Logger.h"
#include "platform/base/Subscription.h"
#include "platform/mvvm/TextProvider.h"

#include <cstdint>
#include <memory>

namespace tavlo::app {

// Orchestrates the playlist road: the source fetches the bytes (HttpPlaylistSource, or
// ReadLocalPlaylist for a file on this computer), the reader turns them into finished entries
// (PlaylistContentReader), and the repository swaps them in with the record in one transaction
// (PlaylistRepository). Every operation answers a PlaylistOutcome; telling the user belongs to
// the caller (PlaylistFeedback), except for the imports its two triggers start, which notify.
// Imports run one at a time. One shared instance; any thread.
class AppCoordinator : public std::enable_shared_from_this<AppCoordinator> {
public:
    struct Services {
        std::shared_ptr<base::ILoggerFactory> Loggers;
        std::shared_ptr<PlaylistRepository> Playlists;
        std::shared_ptr<LinkRepository> Links;
        std::shared_ptr<HttpPlaylistSource> Http;
        std::shared_ptr<PlaylistContentReader> Reader;
        std::shared_ptr<ContentRefresher> Refresher;
        std::shared_ptr<models::INotificationSink> Notifier;
        std::shared_ptr<mvvm::TextProvider> Texts;
        std::shared_ptr<PlaylistTextInbox> TextTrigger;
        std::shared_ptr<PlaylistPayloadInbox> PayloadTrigger;
        std::shared_ptr<base::IClock> Clock;
        // How long an import waits for the one running before it gives up.
        base::TimeSpan ImportLockTimeout = kImportLockTimeout;
        // Playlists larger than this are refused before they are read.
        std::uint64_t MaxPlaylistBytes = kMaxPlaylistBytes;
    };

    // Subscribes to both triggers. Throws std::invalid_argument naming a missing service.
    explicit AppCoordinator(Services services);
    ~AppCoordinator();

    // The one operation behind the command line and the playlist forms. A record with a key, or
    // whose address (in its normal form) a stored playlist has, is reloaded: its content is
    // swapped for the new one in one transaction, the user's marks carried over and links to
    // what is gone dropped. Any other is added: its record and content are written together,
    // so a failed first add stores nothing. The state moves 5, 2, 6, 0, or ends at 1 on a
    // failure, which leaves the stored playlist exactly as it was. Throws only when cancelled.
    async::Task<PlaylistOutcome> AddOrReloadAsync(models::PlaylistRecord playlist,
                                                  async::CancellationToken token);

    // Imports the playlist a text names (an address), one import at a time, adding it when it
    // is new; the state moves 5, 6, 0 or ends at 1. Tells the user through notifications, as
    // nobody waits on it.
    async::Task<PlaylistOutcome> ImportAsync(std::string text, std::optional<std::string> password,
                                             async::CancellationToken token);

    // Imports the known playlist that the text names, telling the user first when asked.
    enum class Announce { Yes, No };
    async::Task<void> HandlePlaylistTextAsync(std::string text, Announce announce);

    // What reading a stream into the staging gave, and what failed on the way.
    struct StagedReading {
        PlaylistReading Reading;
        std::optional<std::string> ReadError;
        // A part of the new content could not be written.
        std::optional<std::string> StoreError;
        bool Cancelled = false;
    };

    // The name of a notification about a playlist.
    static std::string NotificationIdentifier(const std::optional<base::Guid>& playlist);

private:
    enum class Mode { Add, Reload };
    enum class DownloadState { Reported, Silent };

    // A cancelled load ends failed too (its earlier content stays), then throws.
    async::Task<PlaylistOutcome> LoadAsync(models::PlaylistRecord playlist, Mode mode,
                                           DownloadState downloadState,
                                           async::CancellationToken token);
    async::Task<PlaylistOutcome> LoadOnceAsync(models::PlaylistRecord playlist, Mode mode,
                                               DownloadState downloadState,
                                               async::CancellationToken token);
    // The import, with the playlist when the caller already resolved it.
    async::Task<PlaylistOutcome> ImportOnceAsync(std::string text,
                                                 std::optional<models::PlaylistRecord> known,
                                                 std::optional<std::string> password,
                                                 async::CancellationToken token);
    async::Task<PlaylistOutcome> FailAsync(PlaylistOutcome outcome, Mode mode,
                                           PlaylistFailure failure, std::string reason);
    // What reading the content into its staging came to.
    struct Staged {
        PlaylistFailure Failure = PlaylistFailure::None;
        std::string Reason;
        std::optional<std::string> ReasonKey;
        std::int64_t Skipped = 0;
        std::string FirstSkipReason;
        std::int64_t Changed = 0;
    };
    // Fetches the playlist's bytes (a local file or a download) and reads them into the writer
    // while they arrive.
    async::Task<Staged> ReadIntoStagingAsync(const models::PlaylistRecord& playlist,
                                             DownloadState downloadState,
                                             StagedContentWriter& writer,
                                             async::CancellationToken token);
    // A download read while it arrives; the reading means nothing when the download failed.
    struct StreamedReading {
        PlaylistDownload Download;
        StagedReading Staged;
    };
    async::Task<StreamedReading> DownloadAndReadAsync(const models::PlaylistRecord& playlist,
                                                      StagedContentWriter& writer,
                                                      async::CancellationToken token);
    async::Task<void> SetStateAsync(std::optional<base::Guid> playlist, PlaylistState state,
                                    async::CancellationToken token);
    async::Task<void> NotifyAsync(models::NotificationMessage message,
                                  async::CancellationToken token);
    void StartImport(std::string text, Announce announce);
    // A fixed text of the notifications, from the text table.
    std::string Text(const char* key) const;

    async::AsyncLock lock_;
    Services services_;
    std::shared_ptr<base::ILogger> logger_;
    base::Subscription textSubscription_;
    base::Subscription payloadSubscription_;
};

} // namespace tavlo::app
