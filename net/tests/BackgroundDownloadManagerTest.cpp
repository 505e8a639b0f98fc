#include "net/BackgroundDownloadManager.h"
#include "BackgroundTransferFixture.h"
#include "RecordingReceiver.h"
#include "platform/async/SyncWait.h"
#include "platform/device/tests/TransferTestServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tavlo::net {
namespace {

using device::testing::MakeBody;
using device::testing::TransferTestServer;
using namespace net::testing;

class BackgroundDownloadManagerTest : public BackgroundTransferFixture {
protected:
    std::shared_ptr<BackgroundDownloadManager> Create()
    {
        return std::make_shared<BackgroundDownloadManager>(
            settings, std::make_shared<TestFolders>((folder / "downloads").string()),
            logs.CreateLogger("downloads"), sink, lookup, std::make_shared<KeyTexts>(), listener);
    }
    std::string Destination(const std::string& name) const
    {
        return (folder.Path() / "downloads" / name).string();
    }

    std::shared_ptr<RecordingStateListener> listener = std::make_shared<RecordingStateListener>();
};

TEST_F(BackgroundDownloadManagerTest, AnAddressNotInCanonicalFormStillFindsItsRecord)
{
    TransferTestServer server(MakeBody(20'000));
    // Upper-case scheme and host: the session reports the canonical form.
    auto address = server.Address();
    address.replace(0, 4, "HTTP");
    lookup->Add(address, {"id-1", "The Film"});
    std::filesystem::create_directories(folder.Path() / "downloads");
    std::ofstream(Destination("film.ts")) << "an older file";
    auto receiver = std::make_shared<RecordingReceiver>();
    auto manager = Create();
    manager->RestoreDownloads({});

    async::SyncWait(manager->StartDownload(address, std::nullopt, "film.ts", receiver));
    ASSERT_NE(manager->GetDownloadRequest(address), nullptr);
    EXPECT_EQ(manager->GetProgressReceiver(server.Address()), receiver);

    ASSERT_TRUE(receiver->WaitFor("s3"));
    EXPECT_TRUE(ReadFile(Destination("film.ts")) == server.Body());
    const auto events = receiver->Events();
    EXPECT_EQ(events.front(), "s1");
    EXPECT_EQ(events[1], "s2");
    EXPECT_EQ(receiver->Percentages().back(), 100.0);
    const auto message = sink->WaitFor(TransferOutcomeNotifier::kFinishedKey);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->Identifier, "download-id-1");
    EXPECT_NE(message->Body.find("The Film"), std::string::npos);
    EXPECT_EQ(manager->GetDownloadRequest(address), nullptr);
}

TEST_F(BackgroundDownloadManagerTest, AFileNameIsKeptInsideTheFolder)
{
    TransferTestServer server("content");
    auto receiver = std::make_shared<RecordingReceiver>();
    auto manager = Create();
    manager->RestoreDownloads({});
    async::SyncWait(
        manager->StartDownload(server.Address(), std::nullopt, "../../escape.ts", receiver));
    ASSERT_TRUE(receiver->WaitFor("s3"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path().parent_path() / "escape.ts"));
    EXPECT_EQ(ReadFile(Destination("_.._escape.ts")), "content");
}

class InterruptedBackgroundDownloadTest
    : public BackgroundDownloadManagerTest,
      public ::testing::WithParamInterface<TransferTestServer::Ranges> {};

TEST_P(InterruptedBackgroundDownloadTest, ARestoredDownloadFinishesWithTheRightBytes)
{
    constexpr std::size_t kSize = 80 * 1024;
    constexpr std::size_t kCut = 30 * 1024;
    TransferTestServer server(MakeBody(kSize), GetParam());
    server.HoldAfter(kCut);
    lookup->Add(server.Address(), {"id-2", "Long Film"});
    {
        auto receiver = std::make_shared<RecordingReceiver>();
        auto manager = Create();
        manager->RestoreDownloads({});
        async::SyncWait(
            manager->StartDownload(server.Address(), std::nullopt, "long.ts", receiver));
        ASSERT_TRUE(receiver->WaitFor("p" + std::to_string(kCut)));
        // The application stops in the middle of the transfer. A callback running on the
        // delegate queue may hold the last reference, so the queue is drained first.
        manager.reset();
        settings->queue->Flush();
        server.Release();
    }
    EXPECT_FALSE(std::filesystem::exists(Destination("long.ts")));

    auto manager = Create();
    DownloadRestoreItem item;
    item.Id = base::Guid::NewGuid();
    item.Address = server.Address();
    item.FilePath = Destination("long.ts");
    item.State = static_cast<std::int32_t>(models::TransferStatus::Transferring);
    manager->RestoreDownloads({item});
    ASSERT_NE(manager->GetProgressReceiver(server.Address()), nullptr);

    ASSERT_TRUE(listener->WaitFor(static_cast<std::int32_t>(models::TransferStatus::Completed)));
    EXPECT_TRUE(ReadFile(Destination("long.ts")) == server.Body());
    EXPECT_TRUE(sink->WaitFor(TransferOutcomeNotifier::kFinishedKey));
    EXPECT_EQ(server.RangeHeaders().back(), "bytes=" + std::to_string(kCut) + "-");
}

INSTANTIATE_TEST_SUITE_P(Servers, InterruptedBackgroundDownloadTest,
                         ::testing::Values(TransferTestServer::Ranges::Honoured,
                                           TransferTestServer::Ranges::Ignored));

TEST_F(BackgroundDownloadManagerTest, CancelStopsTheRealTransfer)
{
    TransferTestServer server(MakeBody(64 * 1024));
    server.HoldAfter(8192);
    lookup->Add(server.Address(), {"id-3", "Stopped"});
    auto receiver = std::make_shared<RecordingReceiver>();
    auto manager = Create();
    manager->RestoreDownloads({});
    async::SyncWait(manager->StartDownload(server.Address(), std::nullopt, "stop.ts", receiver));
    ASSERT_TRUE(receiver->WaitFor("p8192"));

    manager->CancelDownload(server.Address());
    EXPECT_EQ(receiver->Events().back(), "s4");
    EXPECT_EQ(manager->GetDownloadRequest(server.Address()), nullptr);
    const auto session = manager->SessionForTesting();
    EXPECT_TRUE(Eventually([&] { return session->GetAllTasks().empty(); }));
    EXPECT_TRUE(sink->WaitFor(TransferOutcomeNotifier::kCancelledKey));
    settings->queue->Flush();
    EXPECT_FALSE(std::filesystem::exists(Destination("stop.ts")));
    EXPECT_EQ(receiver->Events().back(), "s4");
}

TEST_F(BackgroundDownloadManagerTest, AFailedTransferStaysInTheTableAsFailed)
{
    TransferTestServer server("");
    lookup->Add(server.Address("/missing"), {"id-4", "Missing"});
    auto receiver = std::make_shared<RecordingReceiver>();
    auto manager = Create();
    manager->RestoreDownloads({});
    async::SyncWait(
        manager->StartDownload(server.Address("/missing"), std::nullopt, "missing.ts", receiver));
    ASSERT_TRUE(receiver->WaitFor("s5"));
    EXPECT_TRUE(sink->WaitFor(TransferOutcomeNotifier::kFailedKey));
    const auto request = manager->GetDownloadRequest(server.Address("/missing"));
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->Progress(), 5);
    EXPECT_FALSE(std::filesystem::exists(Destination("missing.ts")));
    EXPECT_TRUE(logs.Contains("-1011"));
}

TEST_F(BackgroundDownloadManagerTest, AMissingTemporaryFileFailsAndKeepsTheOldDestination)
{
    TransferTestServer server(MakeBody(64 * 1024));
    server.HoldAfter(4096);
    lookup->Add(server.Address(), {"id-5", "Kept"});
    std::filesystem::create_directories(folder.Path() / "downloads");
    std::ofstream(Destination("kept.ts")) << "the earlier download";
    auto receiver = std::make_shared<RecordingReceiver>();
    auto manager = Create();
    manager->RestoreDownloads({});
    async::SyncWait(manager->StartDownload(server.Address(), std::nullopt, "kept.ts", receiver));
    ASSERT_TRUE(receiver->WaitFor("p4096"));
    const auto tasks = manager->SessionForTesting()->GetAllTasks();
    ASSERT_EQ(tasks.size(), 1u);

    manager->DidFinishDownloading(tasks.front(), folder / "no-such-file");
    EXPECT_EQ(receiver->Events().back(), "s5");
    EXPECT_EQ(ReadFile(Destination("kept.ts")), "the earlier download");
    EXPECT_TRUE(sink->WaitFor(TransferOutcomeNotifier::kFailedKey));
    EXPECT_EQ(manager->GetDownloadRequest(server.Address()), nullptr);
    manager->CancelDownload(server.Address());
    server.Release();
}

TEST_F(BackgroundDownloadManagerTest, CallbacksForUnknownTasksChangeNothing)
{
    auto manager = Create();
    auto stray = std::make_shared<device::TransferTask>(99, "http://127.0.0.1/none",
                                                        device::TransferTaskKind::Download,
                                                        std::weak_ptr<device::TransferTaskOwner>());
    manager->DidWriteData(stray, 10, 10, 100);
    manager->DidComplete(stray, device::TransferError{device::TransferError::kCancelled, ""});
    EXPECT_EQ(logs.Lines().size(), 0u);
    manager->DidFinishDownloading(stray, folder / "none");
    manager->DidComplete(stray, device::TransferError{device::TransferError::kTimedOut, "slow"});
    EXPECT_TRUE(logs.Contains("has no record"));
    EXPECT_EQ(sink->Count(), 0u);
    manager->CancelDownload("http://127.0.0.1/none");
    EXPECT_TRUE(logs.Contains("No background download"));
}

TEST_F(BackgroundDownloadManagerTest, TheCompletionHandlerRunsOnceForTwoEventBatches)
{
    auto manager = Create();
    int calls = 0;
    manager->SetBackgroundCompletionHandler([&] { ++calls; });
    manager->DidFinishEventsForBackgroundSession();
    manager->DidFinishEventsForBackgroundSession();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(manager->GetBackgroundCompletionHandler());
}

} // namespace
} // namespace tavlo::net
