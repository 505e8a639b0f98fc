/*
 * Gives tests a complete playlist stack to run against, with a local HTTP server as the source and
 * recorders in place of dialogs, notifications and logs. A test usually puts an answer into the
 * server, saves a playlist with that address, runs AddOrReload and then looks at rows, states and
 * recorded messages. Requests are served on other threads than the test's, so the server's answers
 * and the collected states are each guarded by a mutex. Work posted to the main thread runs when
 * the waiting helpers pump it, so a test should wait through them.
 */
#pragma once

#include "core/app/tests/PlaylistStack.h"
#include "platform/async/MainThread.h"
#include "platform/async/SyncWait.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "platform/mvvm/RecordingDialogService.h"
#include "testing/TempDir.h"
#include "testing/Waiting.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace tavlo::app::testing {

// Waits, for at most the hang guard, until work on other threads made `done` true.
template <typename F> bool WaitUntil(F done)
{
    // The steady clock keeps the limit unaffected by changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + tavlo::testing::kHangGuard;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // The waiting thread stands in for the main thread here. Without this call, a condition
        // that depends on posted work would not come true.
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
        // One route takes every GET path, and the answer is looked up on each request, so a test
        // can change answers while the server runs.
        server_.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            Serve(req, res);
        });
        // One request per connection, so stopping never waits for an idle keep-alive.
        server_.set_keep_alive_max_count(1);
        // The system picks a free port, so test runs side by side do not collide. Binding comes
        // before the thread starts because Address needs the port.
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0)
            throw std::runtime_error("the playlist server could not bind to 127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        const auto deadline = std::chrono::steady_clock::now() + tavlo::testing::kHangGuard;
        // Waits for the listen loop, so that a very short test does not try to stop a server that
        // is not running yet.
        while (!server_.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
    }
    ~PlaylistServer()
    {
        // Comes first, because a held request would keep its handler blocked, and the join below
        // would wait for it.
        Release();
        server_.stop();
        if (thread_.joinable())
            thread_.join();
    }

    std::string Address(const std::string& path) const
    {
        // The path needs its own leading slash. A query may be added here but not in Set, since
        // answers are found by the path alone.
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    void Set(const std::string& path, int status, std::string body)
    {
        std::lock_guard lock(mutex_);
        answers_[path] = {status, std::move(body)};
    }
    // Serves `body` in pieces of `piece` bytes without announcing its length; with `cutAt`, the
    // connection closes once that many bytes went out, before the end.
    void SetStreamed(const std::string& path, std::string body, std::size_t piece,
                     std::optional<std::size_t> cutAt = std::nullopt,
                     std::chrono::milliseconds pause = {})
    {
        std::lock_guard lock(mutex_);
        streamed_[path] = {std::move(body), piece, cutAt, pause};
    }
    // Answers `path` with a redirect to `location`.
    void SetRedirect(const std::string& path, std::string location)
    {
        std::lock_guard lock(mutex_);
        redirects_[path] = std::move(location);
    }
    // Requests of `path` wait until Release.
    void Hold(const std::string& path)
    {
        std::lock_guard lock(mutex_);
        // One path is held at a time, and a second call replaces the first. A request already
        // waiting still stays until Release, because it waits for this to be empty.
        held_ = path;
    }
    void Release()
    {
        {
            // Changed under the lock, so a request that is just about to wait cannot miss the
            // release.
            std::lock_guard lock(mutex_);
            held_.clear();
        }
        released_.notify_all();
    }
    // Lets a test poll, without the lock, until its request has reached the hold.
    int Waiting() const { return waiting_; }
    // The query parameters of the last request of the path.
    std::multimap<std::string, std::string> ParamsOf(const std::string& path)
    {
        std::lock_guard lock(mutex_);
        // A path that was never requested gives an empty result.
        return params_[path];
    }

private:
    void Serve(const httplib::Request& req, httplib::Response& res)
    {
        std::unique_lock lock(mutex_);
        // Recorded before the hold and before any answer is chosen, so the parameters can be read
        // while the request waits and also for paths that end in 404.
        params_[req.path] = {req.params.begin(), req.params.end()};
        if (held_ == req.path) {
            ++waiting_;
            // Waiting gives up the lock, so Set and Release can run meanwhile. The answer is
            // looked up afterwards, so one that is set during the hold is the one served. The time
            // limit ends the wait if a test never releases.
            released_.wait_for(lock, tavlo::testing::kHangGuard, [&] { return held_.empty(); });
            --waiting_;
        }
        // A redirect wins over a streamed answer, and that over a fixed one. Calling Set for a
        // path that already redirects therefore changes nothing the client sees.
        if (auto redirect = redirects_.find(req.path); redirect != redirects_.end()) {
            res.status = 302;
            res.set_header("Location", redirect->second);
            return;
        }
        if (auto streamed = streamed_.find(req.path); streamed != streamed_.end()) {
            // Copied, because the provider runs after this method has returned and unlocked. A
            // reference into the map could change under it.
            auto answer = streamed->second;
            res.status = 200;
            res.set_chunked_content_provider(
                "audio/x-mpegurl", [answer](std::size_t offset, httplib::DataSink& sink) {
                    // Checked between pieces, so the cut falls on a piece boundary: with pieces of
                    // 4 and a cut at 6, 8 bytes go out before the connection breaks. It comes
                    // before the check for the end, so a cut inside the last piece still leaves
                    // the answer unfinished.
                    if (answer.CutAt && offset >= *answer.CutAt)
                        return false;
                    if (offset >= answer.Body.size()) {
                        // Ends the chunked body properly, which tells the client that the answer
                        // is complete.
                        sink.done();
                        return true;
                    }
                    // A server that drips: a few bytes, then a pause.
                    if (offset > 0 && answer.Pause.count() > 0)
                        std::this_thread::sleep_for(answer.Pause);
                    // The last piece may be shorter: 10 bytes in pieces of 4 go out as 4, 4 and 2.
                    const auto size = std::min(answer.Piece, answer.Body.size() - offset);
                    return sink.write(answer.Body.data() + offset, size);
                });
            return;
        }
        auto found = answers_.find(req.path);
        if (found == answers_.end()) {
            res.status = 404;
            return;
        }
        res.status = found->second.first;
        res.set_content(found->second.second, "audio/x-mpegurl");
    }

    struct StreamedAnswer {
        std::string Body;
        // Has to be set above zero, as no byte of the body would go out otherwise.
        std::size_t Piece = 0;
        std::optional<std::size_t> CutAt;
        std::chrono::milliseconds Pause{};
    };

    httplib::Server server_;
    std::map<std::string, StreamedAnswer> streamed_;
    std::map<std::string, std::string> redirects_;
    std::thread thread_;
    int port_ = 0;
    // Guards the answers, redirects, streamed answers, held path and parameters, which the test
    // and the server's threads both use.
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
        // A cancelled call throws before anything is stored, so it leaves no message behind.
        async::ThrowIfCancellationRequested(token);
        std::lock_guard lock(mutex_);
        messages_.push_back(std::move(message));
        co_return;
    }
    std::vector<models::NotificationMessage> Messages() const
    {
        // Hands out a copy, so a test can go through it while more messages arrive.
        std::lock_guard lock(mutex_);
        return messages_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<models::NotificationMessage> messages_;
};

// Three entries that differ in what they carry: a tvg-name that is not the title after the comma,
// no tvg-name at all, and an empty tvg-id with season and episode in the title.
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

    // Can be called again to change the limits or the handler. The folder, clock and recorders are
    // members and stay the same, so the new stack works on the data already saved.
    void Build(base::TimeSpan lockTimeout = kImportLockTimeout,
               std::uint64_t maxPlaylistBytes = kMaxPlaylistBytes)
    {
        PlaylistStack::Parts parts;
        parts.Folder = dir_.Path();
        parts.Loggers = loggers_;
        parts.Clock = clock_;
        parts.Messages = messages_;
        parts.Notifier = notifier_;
        parts.Dialogs = dialogs_;
        parts.TextTrigger = textTrigger_;
        parts.ImportLockTimeout = lockTimeout;
        parts.MaxPlaylistBytes = maxPlaylistBytes;
        parts.HttpHandler = httpHandler_;
        // Local to this method; the shared pointers copied from it keep the parts alive.
        PlaylistStack stack(parts);
        database_ = stack.database;
        mapper_ = stack.mapper;
        playlists_ = stack.playlists;
        entries_ = stack.entries;
        links_ = stack.links;
        linkWriter_ = stack.linkWriter;
        content_ = stack.content;
        repository_ = stack.repository;
        reader_ = stack.reader;
        linkRepository_ = stack.linkRepository;
        payloadTrigger_ = stack.payloadTrigger;
        feedback_ = stack.feedback;
        coordinator_ = stack.coordinator;
        // Tied to this build's repository, so it is renewed with each Build. States collected
        // earlier stay in the map.
        stateSubscription_ =
            repository_->StateChanged.Subscribe([this](base::Guid playlist, PlaylistState state) {
                std::lock_guard lock(statesMutex_);
                states_[playlist].push_back(static_cast<int>(state));
            });
    }

    // Runs the posted main-thread work once the task is done, so its effects are visible when the
    // result is returned.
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

    // The road as the forms take it: the outcome, with the loading indicator and the alert.
    PlaylistOutcome
    AddOrReload(const models::ServiceRecordK& playlist,
                PlaylistFeedback::Loading loading = PlaylistFeedback::Loading::Hidden)
    {
        return Wait(feedback_->RunAsync(coordinator_->AddOrReloadAsync(playlist, {}), loading));
    }
    models::ServiceRecordK SavePlaylist(const std::string& address, std::string name = "Test")
    {
        models::ServiceRecordK record;
        record.Text1 = std::move(name);
        record.Text3 = address;
        record.Integer = kPlaylistModeAdded;
        // Tests should go on with the record returned here and not with their own, since EntriesOf
        // needs its Id.
        return Wait(repository_->SaveAsync(record, {}));
    }
    std::vector<int> StatesOf(const std::optional<base::Guid>& playlist)
    {
        std::lock_guard lock(statesMutex_);
        // Without an id this asks for the empty Guid, and a playlist with no recorded change gives
        // an empty list.
        return states_[playlist.value_or(base::Guid::Empty())];
    }
    std::int64_t Count(const std::string& sql, data::SqlArgs args = {})
    {
        // Asks the database directly, so a check does not depend on the services under test.
        return database_->GetConnection().Scalar(sql, args);
    }
    std::vector<models::ChannelModel> EntriesOf(const models::ServiceRecordK& playlist)
    {
        return Wait(entries_->GetByOwnerAsync(*playlist.Id));
    }

    // Declared first and so destroyed last: the database is let go before its folder is removed.
    tavlo::testing::TempDir dir_;
    // The playlist downloads' rules, as the application sets them unless a test changes them
    // before it builds again.
    net::HttpClientHandler httpHandler_ = LoadClient::Handler(nullptr);
    std::shared_ptr<base::RecordingLoggerFactory> loggers_ =
        std::make_shared<base::RecordingLoggerFactory>();
    // Starts at a fixed moment, so results that depend on the time are the same on each run.
    std::shared_ptr<base::ManualClock> clock_ = std::make_shared<base::ManualClock>(
        base::DateTime(2026, 3, 10, 12, 0, 0, base::DateTimeKind::Utc));
    std::shared_ptr<base::Messenger> messages_ = std::make_shared<base::Messenger>();
    std::shared_ptr<RecordingNotificationSink> notifier_ =
        std::make_shared<RecordingNotificationSink>();
    std::shared_ptr<mvvm::RecordingDialogService> dialogs_ =
        std::make_shared<mvvm::RecordingDialogService>();
    std::shared_ptr<PlaylistTextInbox> textTrigger_ = std::make_shared<PlaylistTextInbox>();
    std::shared_ptr<PlaylistPayloadInbox> payloadTrigger_;
    std::shared_ptr<data::LocalDatabase> database_;
    std::shared_ptr<data::Mapper> mapper_;
    std::shared_ptr<data::LocalStore8> playlists_;
    std::shared_ptr<data::LocalStore3> entries_;
    std::shared_ptr<data::LocalStore10> links_;
    std::shared_ptr<data::DataServiceCoordinator> linkWriter_;
    std::shared_ptr<data::PlaylistContentService> content_;
    std::shared_ptr<PlaylistRepository> repository_;
    std::shared_ptr<PlaylistContentReader> reader_;
    std::shared_ptr<LinkRepository> linkRepository_;
    std::shared_ptr<PlaylistFeedback> feedback_;
    std::shared_ptr<AppCoordinator> coordinator_;
    PlaylistServer server_;
    std::mutex statesMutex_;
    std::map<base::Guid, std::vector<int>> states_;
    // Declared last, so it goes before the map and the mutex that its handler uses.
    base::Subscription stateSubscription_;
};

} // namespace tavlo::app::testing
