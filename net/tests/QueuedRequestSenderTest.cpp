#include "net/QueuedRequestSender.h"

#include "net/tests/RecordingReceiver.h"
#include "net/tests/fake/FakeApiServer.h"
#include "platform/async/ManualDelaySource.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "testing/TempDir.h"
#include "testing/Waiting.h"

#include <gtest/gtest.h>

#include <condition_variable>

namespace tavlo::net {
namespace {

using Events = std::vector<std::string>;

// A downloader whose transfers each wait for a permit from the test (blocking a pool thread,
// which is fine for a test double), recording what ran.
class GatedDownloader : public IFileDownloader {
public:
    async::Task<std::optional<std::string>>
    CopyWithProgressAsync(std::string address, async::CancellationToken token, std::string path,
                          std::shared_ptr<models::TransferReceiver> receiver) override
    {
        {
            std::lock_guard lock(mutex_);
            started_.push_back(address);
            ++running_;
            maxRunning_ = std::max(maxRunning_, running_);
            changed_.notify_all();
        }
        receiver->ReportStatus(models::TransferStatus::Pending);
        const bool permitted = WaitForPermit(token);
        {
            std::lock_guard lock(mutex_);
            --running_;
        }
        if (!permitted)
            throw async::OperationCanceledError();
        if (address.find("fail") != std::string::npos)
            throw std::runtime_error("transfer broke");
        if (address.find("404") != std::string::npos) {
            receiver->ReportStatus(models::TransferStatus::Failed);
            co_return std::nullopt;
        }
        receiver->ReportStatus(models::TransferStatus::Completed);
        co_return path;
    }

    void Open()
    {
        std::lock_guard lock(mutex_);
        ++permits_;
        changed_.notify_all();
    }
    bool WaitStarted(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, tavlo::testing::kHangGuard,
                                 [&] { return started_.size() >= count; });
    }
    Events Started()
    {
        std::lock_guard lock(mutex_);
        return started_;
    }
    int MaxRunning()
    {
        std::lock_guard lock(mutex_);
        return maxRunning_;
    }

private:
    // True with a permit, false when cancelled (or after the hang guard, so a broken test cannot
    // hang).
    bool WaitForPermit(const async::CancellationToken& token)
    {
        // Registered before locking: on a cancelled token it runs at once, in this thread.
        std::stop_callback wake(token, [this] {
            std::lock_guard inner(mutex_);
            changed_.notify_all();
        });
        std::unique_lock lock(mutex_);
        const bool ready = changed_.wait_for(lock, tavlo::testing::kHangGuard, [&] {
            return permits_ > 0 || token.stop_requested();
        });
        if (!ready || token.stop_requested())
            return false;
        --permits_;
        return true;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    Events started_;
    int running_ = 0;
    int maxRunning_ = 0;
    int permits_ = 0;
};

class Lookup : public IRequestLookup {
public:
    async::Task<std::optional<RequestLookupRecord>> FindByAddressAsync(std::string address) override
    {
        if (address.find("known") == std::string::npos)
            co_return std::nullopt;
        co_return RequestLookupRecord{"id-1", "Evening News"};
    }
};

class Sink : public IDownloadNotificationSink {
public:
    async::Task<void> ShowAsync(DownloadNotification notification) override
    {
        std::lock_guard lock(mutex);
        shown.push_back(notification);
        changed.notify_all();
        co_return;
    }
    bool WaitShown()
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, tavlo::testing::kHangGuard, [&] { return !shown.empty(); });
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<DownloadNotification> shown;
};

class Texts : public ITextSource {
public:
    std::string GetText(const std::string& name) override { return "text:" + name; }
};

class QueuedRequestSenderTest : public ::testing::Test {
protected:
    std::shared_ptr<GatedDownloader> downloader = std::make_shared<GatedDownloader>();
    std::shared_ptr<Sink> sink = std::make_shared<Sink>();
    base::RecordingLoggerFactory loggers;
    // Never moved on: the queue must be woken by its own signals, never by the idle wait running
    // out.
    std::shared_ptr<async::ManualDelaySource> idleDelays =
        std::make_shared<async::ManualDelaySource>();
    QueuedRequestSender sender{downloader,
                               std::make_shared<Lookup>(),
                               sink,
                               std::make_shared<Texts>(),
                               loggers.CreateLogger("queue"),
                               idleDelays};
};

TEST_F(QueuedRequestSenderTest, RunsOneAtATimeInOrderAndGoesOnAfterFailures)
{
    std::vector<std::shared_ptr<testing::RecordingReceiver>> receivers;
    const Events addresses = {"http://h/fail", "http://h/404", "http://h/ok"};
    for (const auto& address : addresses) {
        receivers.push_back(std::make_shared<testing::RecordingReceiver>());
        sender.Enqueue(address, "/tmp", "x", receivers.back());
    }
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        ASSERT_TRUE(downloader->WaitStarted(i + 1));
        EXPECT_EQ(sender.FindRequest(addresses[i])->Address(), addresses[i]);
        downloader->Open();
    }
    ASSERT_TRUE(receivers[2]->WaitFor("s3"));
    EXPECT_EQ(downloader->Started(), addresses);
    EXPECT_EQ(downloader->MaxRunning(), 1);
    EXPECT_EQ(receivers[0]->Events(), (Events{"s1", "s5"}));
    EXPECT_EQ(receivers[1]->Events(), (Events{"s1", "s5"}));
    EXPECT_EQ(receivers[2]->Events(), (Events{"s1", "s3"}));
}

TEST_F(QueuedRequestSenderTest, CancelledWhileQueuedIsNeverTransferred)
{
    auto first = std::make_shared<testing::RecordingReceiver>();
    auto second = std::make_shared<testing::RecordingReceiver>();
    auto third = std::make_shared<testing::RecordingReceiver>();
    sender.Enqueue("http://h/1", "/tmp", "a", first);
    sender.Enqueue("http://h/known/2", "/tmp", "b", second);
    sender.Enqueue("http://h/3", "/tmp", "c", third);
    ASSERT_TRUE(downloader->WaitStarted(1));
    sender.Cancel("http://h/known/2");
    downloader->Open();
    ASSERT_TRUE(downloader->WaitStarted(2));
    downloader->Open();
    ASSERT_TRUE(third->WaitFor("s3"));
    EXPECT_EQ(downloader->Started(), (Events{"http://h/1", "http://h/3"}));
    EXPECT_EQ(second->Events(), (Events{"s4"}));
    ASSERT_TRUE(sink->WaitShown());
    std::lock_guard lock(sink->mutex);
    ASSERT_EQ(sink->shown.size(), 1u);
    EXPECT_EQ(sink->shown[0].Identifier, "id-1");
    EXPECT_EQ(sink->shown[0].Title, "text:DownloadCancelled");
    EXPECT_NE(sink->shown[0].Body.find("Evening News"), std::string::npos);
}

TEST_F(QueuedRequestSenderTest, CancellingTheRunningItemReportsCancelledOnceAndGoesOn)
{
    auto running = std::make_shared<testing::RecordingReceiver>();
    auto next = std::make_shared<testing::RecordingReceiver>();
    sender.Enqueue("http://h/1", "/tmp", "a", running);
    sender.Enqueue("http://h/2", "/tmp", "b", next);
    ASSERT_TRUE(downloader->WaitStarted(1));
    sender.Cancel("http://h/1");
    ASSERT_TRUE(downloader->WaitStarted(2));
    downloader->Open();
    ASSERT_TRUE(next->WaitFor("s3"));
    // Pending may or may not have been heard before the cancellation; nothing follows Cancelled.
    const auto events = running->Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "s4");
    EXPECT_EQ(std::count(events.begin(), events.end(), "s4"), 1);
}

TEST_F(QueuedRequestSenderTest, FindsTheRunningItemBeforeAQueuedOneOfTheSameAddress)
{
    auto running = std::make_shared<testing::RecordingReceiver>();
    auto queued = std::make_shared<testing::RecordingReceiver>();
    sender.Enqueue("http://h/same", "/tmp", "a", running);
    ASSERT_TRUE(downloader->WaitStarted(1));
    sender.Enqueue("http://h/same", "/tmp", "b", queued);
    EXPECT_EQ(sender.FindReceiver("http://h/same"), running);
    EXPECT_EQ(sender.FindRequest("http://h/unknown"), nullptr);
    EXPECT_EQ(sender.FindReceiver("http://h/unknown"), nullptr);
    downloader->Open();
    ASSERT_TRUE(downloader->WaitStarted(2));
    EXPECT_EQ(sender.FindReceiver("http://h/same"), queued);
    downloader->Open();
    ASSERT_TRUE(queued->WaitFor("s3"));
}

TEST_F(QueuedRequestSenderTest, CancelOfAnAddressWithoutRecordPostsNothing)
{
    sender.Cancel("http://h/other");
    // A known address afterwards is posted; the unknown one before it never was.
    sender.Cancel("http://h/known/9");
    ASSERT_TRUE(sink->WaitShown());
    std::lock_guard lock(sink->mutex);
    ASSERT_EQ(sink->shown.size(), 1u);
    EXPECT_EQ(sink->shown[0].Identifier, "id-1");
}

TEST_F(QueuedRequestSenderTest, FileNamesStayInsideTheFolder)
{
    const auto item = sender.Enqueue("http://h/1", "/data/downloads", "/etc/passwd", nullptr);
    EXPECT_EQ(item->FilePath(), "/data/downloads/_etc_passwd");
    downloader->Open();
}

TEST(QueuedRequestSenderWithDownloaderTest, DownloadsFromTheLoopbackServer)
{
    fake::FakeApiServer server;
    tavlo::testing::TempDir folder;
    base::RecordingLoggerFactory loggers;
    class NoFolder : public DownloadFolderSource {
        std::string DownloadFolder() override { return "/nonexistent"; }
    };
    auto downloader = std::make_shared<FileDownloader>(std::make_shared<NoFolder>(),
                                                       loggers.CreateLogger("downloader"));
    QueuedRequestSender sender(downloader, std::make_shared<Lookup>(), std::make_shared<Sink>(),
                               std::make_shared<Texts>(), loggers.CreateLogger("queue"),
                               std::make_shared<async::ManualDelaySource>());
    auto failed = std::make_shared<testing::RecordingReceiver>();
    auto done = std::make_shared<testing::RecordingReceiver>();
    sender.Enqueue(server.Url("/test/truncated"), folder.Path().string(), "broken.bin", failed);
    sender.Enqueue(server.Url("/test/bytes/5000"), folder.Path().string(), "ok.bin", done);
    ASSERT_TRUE(done->WaitFor("s3"));
    EXPECT_EQ(failed->Events().back(), "s5");
    EXPECT_EQ(done->Events(), (Events{"s1", "s2", "p4096", "p5000", "s3"}));
    EXPECT_EQ(std::filesystem::file_size(folder / "ok.bin"), 5000u);
}

} // namespace
} // namespace tavlo::net
