#pragma once

#include "core/app/playlists/AppCoordinator.h"
#include "core/app/playlists/ContentRefresher.h"
#include "core/app/playlists/HttpPlaylistSource.h"
#include "core/app/playlists/LinkRepository.h"
#include "core/app/playlists/PlaylistRepository.h"
#include "core/app/playlists/PlaylistResolver.h"
#include "core/data/LocalDatabase.h"
#include "core/data/LocalDatabaseOptions.h"
#include "core/ingest/AttributePlaylistParser.h"
#include "core/ingest/SimplePlaylistParser.h"
#include "platform/async/MainThread.h"
#include "platform/async/SyncWait.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "platform/mvvm/RecordingDialogService.h"
#include "testing/TempDir.h"
#include "testing/Waiting.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace tavlo::app::testing {

// Waits, for at most the hang guard, until work on other threads made `done` true.
template <typename F> bool WaitUntil(F done)
{
    const auto deadline = std::chrono::steady_clock::now() + tavlo::testing::kHangGuard;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        async::MainThread::Instance().RunPending();
        std::this_thread::yield();
    }
    return true;
}

// Serves fixed answers by path on 127.0.0.1; a path can be made to wait until released.
class PlaylistServer {
public:
    PlaylistServer()
    {
        server_.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            Serve(req, res);
        });
        // One request per connection, so stopping never waits for an idle keep-alive.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0)
            throw std::runtime_error("the playlist server could not bind to 127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        const auto deadline = std::chrono::steady_clock::now() + tavlo::testing::kHangGuard;
        while (!server_.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
    }
    ~PlaylistServer()
    {
        Release();
        server_.stop();
        if (thread_.joinable())
            thread_.join();
    }

    std::string Address(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    void Set(const std::string& path, int status, std::string body)
    {
        std::lock_guard lock(mutex_);
        answers_[path] = {status, std::move(body)};
    }
    // Requests of `path` wait until Release.
    void Hold(const std::string& path)
    {
        std::lock_guard lock(mutex_);
        held_ = path;
    }
    void Release()
    {
        {
            std::lock_guard lock(mutex_);
            held_.clear();
        }
        released_.notify_all();
    }
    int Waiting() const { return waiting_; }
    // The query parameters of the last request of the path.
    std::multimap<std::string, std::string> ParamsOf(const std::string& path)
    {
        std::lock_guard lock(mutex_);
        return params_[path];
    }

private:
    void Serve(const httplib::Request& req, httplib::Response& res)
    {
        std::unique_lock lock(mutex_);
        params_[req.path] = {req.params.begin(), req.params.end()};
        if (held_ == req.path) {
            ++waiting_;
            released_.wait_for(lock, tavlo::testing::kHangGuard, [&] { return held_.empty(); });
            --waiting_;
        }
        auto found = answers_.find(req.path);
        if (found == answers_.end()) {
            res.status = 404;
            return;
        }
        res.status = found->second.first;
        res.set_content(found->second.second, "audio/x-mpegurl");
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable released_;
    std::atomic<int> waiting_{0};
    std::string held_;
    std::map<std::string, std::pair<int, std::string>> answers_;
    std::map<std::string, std::multimap<std::string, std::string>> params_;
};

// Keeps every notification it is handed.
class RecordingNotificationSink : public models::INotificationSink {
public:
    async::Task<void> ShowAsync(models::NotificationMessage message,
                                async::CancellationToken token) override
    {
        async::ThrowIfCancellationRequested(token);
        std::lock_guard lock(mutex_);
        messages_.push_back(std::move(message));
        co_return;
    }
    std::vector<models::NotificationMessage> Messages() const
    {
        std::lock_guard lock(mutex_);
        return messages_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<models::NotificationMessage> messages_;
};

class FolderSource : public data::DatabaseFolderSource {
public:
    explicit FolderSource(std::filesystem::path folder) : folder_(std::move(folder)) {}
    std::filesystem::path DatabaseFolder() const override { return folder_; }
    std::filesystem::path folder_;
};

inline const char* kAttributePlaylist =
    "#EXTM3U\n"
    "#EXTINF:-1 tvg-id=\"news.one\" tvg-name=\"News One\" group-title=\"News\",News One HD\n"
    "http://streams.test/news1\n"
    "#EXTINF:-1 tvg-id=\"news.two\" group-title=\"News\",News Two\n"
    "http://streams.test/news2\n"
    "#EXTINF:-1 tvg-id=\"\" group-title=\"Series\",Mystery Show S01E02\n"
    "http://streams.test/show-1-2\n";

// The whole playlist stack over a real database in a temporary folder and a real server.
class CoordinatorTest : public ::testing::Test {
protected:
    CoordinatorTest() { Build(); }

    void Build(base::TimeSpan lockTimeout = kImportLockTimeout)
    {
        auto options = std::make_shared<data::LocalDatabaseOptions>(
            std::make_shared<FolderSource>(dir_.Path()));
        database_ = std::make_shared<data::LocalDatabase>(options, loggers_);
        mapper_ = std::make_shared<data::Mapper>(clock_);
        playlists_ = std::make_shared<data::LocalStore8>(database_, mapper_);
        entries_ = std::make_shared<data::LocalStore3>(database_, mapper_);
        links_ = std::make_shared<data::LocalStore10>(database_, mapper_);
        linkWriter_ = std::make_shared<data::DataServiceCoordinator>(database_, options, mapper_,
                                                                     loggers_, messages_);
        auto writer = std::make_shared<PlaylistRepository::PlaylistData>(
            database_, options, mapper_, loggers_, messages_, "PlaylistData");
        content_ = std::make_shared<data::PlaylistContentService>(database_, mapper_);
        repository_ = std::make_shared<PlaylistRepository>(playlists_, writer, entries_, content_);
        auto parsers = std::make_shared<ingest::PlaylistParserResolver>(
            std::vector<std::shared_ptr<ingest::PlaylistParser>>{
                std::make_shared<ingest::SimplePlaylistParser>(),
                std::make_shared<ingest::AttributePlaylistParser>()});
        reader_ = std::make_shared<PlaylistContentReader>(
            std::make_shared<ingest::PlaylistFormatDetector>(), parsers);
        auto resources = std::make_shared<mvvm::ResourceManager>();
        resources->Add("", kErrorTitleKey, "Error");
        resources->Add("", kFormatNotRecognisedKey, "Not a playlist");
        resources->Add("", kReloadBlockedKey, "Cannot reload");
        resources->Add("", kImportLockBusyKey, "Another playlist is being imported.");
        AppCoordinator::Services s;
        s.Loggers = loggers_;
        s.Resolver = std::make_shared<PlaylistResolver>(playlists_, repository_);
        s.PlaylistStore = repository_;
        s.ContentStore = repository_;
        s.Links = std::make_shared<LinkRepository>(links_, linkWriter_, entries_, playlists_);
        s.PlaylistSource = std::make_shared<HttpPlaylistSource>(std::make_shared<net::HttpClient>(),
                                                                reader_, playlists_, loggers_);
        s.Refresher = std::make_shared<ContentRefresher>(messages_);
        s.Notifier = notifier_;
        s.Dialogs = dialogs_;
        s.Texts = std::make_shared<mvvm::TextProvider>(resources);
        s.Reader = reader_;
        s.EntryLookup = repository_;
        s.TextTrigger = textTrigger_;
        s.PayloadTrigger = payloadTrigger_;
        s.Clock = clock_;
        s.ImportLockTimeout = lockTimeout;
        coordinator_ = std::make_shared<AppCoordinator>(std::move(s));
        stateSubscription_ =
            repository_->StateChanged.Subscribe([this](base::Guid playlist, PlaylistState state) {
                std::lock_guard lock(statesMutex_);
                states_[playlist].push_back(static_cast<int>(state));
            });
    }

    template <typename T> T Wait(async::Task<T> task)
    {
        auto result = async::SyncWait(std::move(task));
        async::MainThread::Instance().RunPending();
        return result;
    }
    void Wait(async::Task<void> task)
    {
        async::SyncWait(std::move(task));
        async::MainThread::Instance().RunPending();
    }

    models::ServiceRecordK SavePlaylist(const std::string& address, std::string name = "Test")
    {
        models::ServiceRecordK record;
        record.Text1 = std::move(name);
        record.Text3 = address;
        record.Integer = kPlaylistModeAdded;
        return Wait(repository_->SaveAsync(record, {}));
    }
    std::vector<int> StatesOf(const std::optional<base::Guid>& playlist)
    {
        std::lock_guard lock(statesMutex_);
        return states_[playlist.value_or(base::Guid::Empty())];
    }
    std::int64_t Count(const std::string& sql, data::SqlArgs args = {})
    {
        return database_->GetConnection().Scalar(sql, args);
    }
    std::vector<models::ChannelModel> EntriesOf(const models::ServiceRecordK& playlist)
    {
        return Wait(entries_->GetByOwnerAsync(*playlist.Id));
    }

    tavlo::testing::TempDir dir_;
    std::shared_ptr<base::RecordingLoggerFactory> loggers_ =
        std::make_shared<base::RecordingLoggerFactory>();
    std::shared_ptr<base::ManualClock> clock_ = std::make_shared<base::ManualClock>(
        base::DateTime(2026, 3, 10, 12, 0, 0, base::DateTimeKind::Utc));
    std::shared_ptr<base::Messenger> messages_ = std::make_shared<base::Messenger>();
    std::shared_ptr<RecordingNotificationSink> notifier_ =
        std::make_shared<RecordingNotificationSink>();
    std::shared_ptr<mvvm::RecordingDialogService> dialogs_ =
        std::make_shared<mvvm::RecordingDialogService>();
    std::shared_ptr<PlaylistTextInbox> textTrigger_ = std::make_shared<PlaylistTextInbox>();
    std::shared_ptr<PlaylistPayloadInbox> payloadTrigger_ =
        std::make_shared<PlaylistPayloadInbox>();
    std::shared_ptr<data::LocalDatabase> database_;
    std::shared_ptr<data::Mapper> mapper_;
    std::shared_ptr<data::LocalStore8> playlists_;
    std::shared_ptr<data::LocalStore3> entries_;
    std::shared_ptr<data::LocalStore10> links_;
    std::shared_ptr<data::DataServiceCoordinator> linkWriter_;
    std::shared_ptr<data::PlaylistContentService> content_;
    std::shared_ptr<PlaylistRepository> repository_;
    std::shared_ptr<PlaylistContentReader> reader_;
    std::shared_ptr<AppCoordinator> coordinator_;
    PlaylistServer server_;
    std::mutex statesMutex_;
    std::map<base::Guid, std::vector<int>> states_;
    base::Subscription stateSubscription_;
};

} // namespace tavlo::app::testing
