/*
 * Builds a working AppCoordinator and everything beneath it from a small set of caller-supplied
 * parts. The constructor works from the bottom up: the database and its stores come first, then
 * the repositories and the content reader, then the texts, and finally the service bundle that is
 * moved into the coordinator. The public members point at the same objects the coordinator works
 * with, so a test can drive the coordinator and then look at the stores under it. What varies
 * between tests, such as the clock, the messenger, the limits and the HTTP handler, comes in
 * through Parts.
 */
#pragma once

#include "core/app/playlists/AppCoordinator.h"
#include "core/app/playlists/ContentRefresher.h"
#include "core/app/playlists/HttpPlaylistSource.h"
#include "core/app/playlists/LinkRepository.h"
#include "core/app/playlists/LoadClient.h"
#include "core/app/playlists/PlaylistFeedback.h"
#include "core/app/playlists/PlaylistRepository.h"
#include "core/data/LocalDatabase.h"
#include "core/data/LocalDatabaseOptions.h"
#include "core/ingest/AttributePlaylistParser.h"
#include "core/ingest/SimplePlaylistParser.h"
#include "platform/base/Clock.h"
#include "platform/base/Messenger.h"
#include "platform/mvvm/IDialogService.h"

#include <filesystem>
#include <memory>

namespace tavlo::app::testing {

// Hands the database options a folder fixed at construction, so the caller of the stack decides
// where the database lives.
class FolderSource : public data::DatabaseFolderSource {
public:
    explicit FolderSource(std::filesystem::path folder) : folder_(std::move(folder)) {}
    std::filesystem::path DatabaseFolder() const override { return folder_; }
    std::filesystem::path folder_;
};

// The whole playlist road over a real database in a folder, built as the application's
// registration builds it. Shared by the coordinator tests and the child process that the fault
// tests kill or starve of disk space.
struct PlaylistStack {
    // The pointer fields start out null and the constructor passes them on without checking them,
    // so the caller fills in those its test needs. The last three fields have defaults, and a test
    // overrides them to get a short lock wait, a small size limit or a handler of its own.
    struct Parts {
        std::filesystem::path Folder;
        std::shared_ptr<base::ILoggerFactory> Loggers;
        std::shared_ptr<base::IClock> Clock;
        std::shared_ptr<base::Messenger> Messages;
        std::shared_ptr<models::INotificationSink> Notifier;
        std::shared_ptr<mvvm::IDialogService> Dialogs;
        std::shared_ptr<PlaylistTextInbox> TextTrigger;
        base::TimeSpan ImportLockTimeout = kImportLockTimeout;
        std::uint64_t MaxPlaylistBytes = kMaxPlaylistBytes;
        net::HttpClientHandler HttpHandler = LoadClient::Handler(nullptr);
    };

    explicit PlaylistStack(const Parts& parts)
    {
        // One options object serves the database and both writers below, so they all work from the
        // same folder.
        auto options = std::make_shared<data::LocalDatabaseOptions>(
            std::make_shared<FolderSource>(parts.Folder));
        database = std::make_shared<data::LocalDatabase>(options, parts.Loggers);
        mapper = std::make_shared<data::Mapper>(parts.Clock);
        playlists = std::make_shared<data::LocalStore8>(database, mapper);
        entries = std::make_shared<data::LocalStore3>(database, mapper);
        links = std::make_shared<data::LocalStore10>(database, mapper);
        linkWriter = std::make_shared<data::DataServiceCoordinator>(database, options, mapper,
                                                                    parts.Loggers, parts.Messages);
        // Stays a local because only the repository uses it; the repository is the way to write
        // playlists through this stack.
        auto writer = std::make_shared<PlaylistRepository::PlaylistData>(
            database, options, mapper, parts.Loggers, parts.Messages, "PlaylistData");
        content = std::make_shared<data::PlaylistContentService>(database, mapper);
        repository = std::make_shared<PlaylistRepository>(playlists, writer, entries, content);
        auto parsers = std::make_shared<ingest::PlaylistParserResolver>(
            std::vector<std::shared_ptr<ingest::PlaylistParser>>{
                std::make_shared<ingest::SimplePlaylistParser>(),
                std::make_shared<ingest::AttributePlaylistParser>()});
        reader = std::make_shared<PlaylistContentReader>(
            std::make_shared<ingest::PlaylistFormatDetector>(), parsers);
        // These fixed texts take the place of the tables AppResources would load. A key that the
        // stack starts to use must be added here too, or this manager has no text for it.
        // Placeholder numbers start again in each text: {0} is the playlist name in the subtitle
        // but the group count in the body, where {1} is the entry count.
        auto resources = std::make_shared<mvvm::ResourceManager>();
        resources->Add("", kErrorTitleKey, "Error");
        resources->Add("", kFormatNotRecognisedKey, "Not a playlist");
        resources->Add("", kNoEntriesKey, "No entries");
        resources->Add("", kReloadBlockedKey, "Cannot reload");
        resources->Add("", kImportLockBusyKey, "Another playlist is being imported.");
        resources->Add("", kPlaylistReadyTitleKey, "Playlist ready");
        resources->Add("", kPlaylistReadySubtitleKey, "Playlist \"{0}\" was loaded");
        resources->Add("", kPlaylistReadyBodyKey, "{0} groups, {1} entries");
        resources->Add("", kPlaylistImportTitleKey, "Playlist import");
        resources->Add("", kPlaylistImportFailedKey, "Playlist \"{0}\" could not be imported.");
        resources->Add("", kPlaylistUpdateTitleKey, "Playlist update");
        resources->Add("", kPlaylistUpdateBodyKey, "Updating playlist \"{0}\"");
        resources->Add("", kCancelButtonKey, "Cancel");
        resources->Add("", kPlaylistLoadCancelledKey, "The load was cancelled.");
        auto texts = std::make_shared<mvvm::TextProvider>(resources);
        feedback = std::make_shared<PlaylistFeedback>(parts.Dialogs, texts);
        linkRepository = std::make_shared<LinkRepository>(links, linkWriter, entries, playlists);
        // Made here, unlike the text inbox, which comes from the caller. Keeping it as a member
        // gives the caller access to the very inbox the coordinator holds.
        payloadTrigger = std::make_shared<PlaylistPayloadInbox>(parts.Loggers);
        AppCoordinator::Services s;
        s.Loggers = parts.Loggers;
        s.Playlists = repository;
        s.Links = linkRepository;
        // The handler comes from Parts, so a test can replace what lies under the client while the
        // client and the playlist source stay the real ones. The timeout is set before the source
        // receives the client.
        auto client = std::make_shared<net::HttpClient>(parts.HttpHandler);
        client->SetTimeout(base::TimeSpan());
        s.Http = std::make_shared<HttpPlaylistSource>(client, parts.Loggers);
        s.Reader = reader;
        // Shares its messenger with linkWriter and the playlist writer. With separate messengers,
        // a message published on one side would not reach the other.
        s.Refresher = std::make_shared<ContentRefresher>(parts.Messages);
        s.Notifier = parts.Notifier;
        s.Texts = texts;
        s.TextTrigger = parts.TextTrigger;
        s.PayloadTrigger = payloadTrigger;
        s.Clock = parts.Clock;
        s.ImportLockTimeout = parts.ImportLockTimeout;
        s.MaxPlaylistBytes = parts.MaxPlaylistBytes;
        // The bundle is moved from here, so every service has to be assigned before this line.
        coordinator = std::make_shared<AppCoordinator>(std::move(s));
    }

    // Members are released in reverse order, so the stack lets go of the coordinator first and the
    // database last. An object still shared elsewhere outlives the stack.
    std::shared_ptr<data::LocalDatabase> database;
    std::shared_ptr<data::Mapper> mapper;
    std::shared_ptr<data::LocalStore8> playlists;
    std::shared_ptr<data::LocalStore3> entries;
    std::shared_ptr<data::LocalStore10> links;
    std::shared_ptr<data::DataServiceCoordinator> linkWriter;
    std::shared_ptr<data::PlaylistContentService> content;
    std::shared_ptr<PlaylistRepository> repository;
    std::shared_ptr<PlaylistContentReader> reader;
    std::shared_ptr<LinkRepository> linkRepository;
    std::shared_ptr<PlaylistPayloadInbox> payloadTrigger;
    std::shared_ptr<PlaylistFeedback> feedback;
    std::shared_ptr<AppCoordinator> coordinator;
};

} // namespace tavlo::app::testing
