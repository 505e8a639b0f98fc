#include "net/ScheduleBackgroundDownloadManager.h"
#include "BackgroundTransferFixture.h"
#include "RecordingReceiver.h"
#include "platform/async/SyncWait.h"
#include "platform/device/tests/TransferTestServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tavlo::net {
namespace {

using device::testing::TransferTestServer;
using namespace net::testing;

std::string LiveChunks(int count)
{
    std::string all;
    for (int i = 0; i < count; ++i)
        all += TransferTestServer::LiveChunk(i);
    return all;
}

class ScheduleBackgroundDownloadManagerTest : public BackgroundTransferFixture {
protected:
    void SetUp() override
    {
        manager = std::make_shared<ScheduleBackgroundDownloadManager>(
            settings, std::make_shared<TestFolders>(folder.Path().string()),
            logs.CreateLogger("recordings"), sink, std::make_shared<KeyTexts>(), lookup, nullptr,
            clock);
        manager->RestoreScheduledDownloads({});
        lookup->Add(server.Address("/live"), {"rec-1", "News"});
    }
    std::filesystem::path Recording() const { return folder.Path() / "news.ts"; }
    void Schedule(std::optional<base::DateTime> start, std::optional<base::DateTime> stop)
    {
        async::SyncWait(manager->ScheduleDownload(server.Address("/live"), std::nullopt,
                                                  std::string("news.ts"), receiver, start, stop));
    }

    std::shared_ptr<RecordingReceiver> receiver = std::make_shared<RecordingReceiver>();
    TransferTestServer server{""};
    std::shared_ptr<ScheduleBackgroundDownloadManager> manager;
};

TEST_F(ScheduleBackgroundDownloadManagerTest, RecordsBetweenStartAndStopTimeIntoACompleteFile)
{
    server.HoldAfter(5);
    const auto start = clock->UtcNow().AddMinutes(1);
    Schedule(start, start.AddMinutes(30));
    settings->queue->Flush();
    EXPECT_EQ(server.Requests(), 0);
    EXPECT_EQ(receiver->Events(), std::vector<std::string>{"s1"});

    clock->Set(start);
    ASSERT_TRUE(receiver->WaitFor("p" + std::to_string(LiveChunks(5).size())));
    EXPECT_EQ(receiver->Events()[1], "s2");

    // The chunks after the stop time are not written.
    clock->Set(start.AddMinutes(31));
    server.Release();
    ASSERT_TRUE(receiver->WaitFor("s3"));
    EXPECT_EQ(ReadFile(Recording()), LiveChunks(5));
    EXPECT_EQ(manager->GetDownloadRequest(server.Address("/live")), nullptr);
    const auto message = sink->WaitFor(TransferOutcomeNotifier::kFinishedKey);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->Identifier, "download-rec-1");
}

TEST_F(ScheduleBackgroundDownloadManagerTest, ACleanEndOfTheStreamCompletesTheRecording)
{
    server.EndLiveAfter(3);
    Schedule(std::nullopt, std::nullopt);
    ASSERT_TRUE(receiver->WaitFor("s3"));
    EXPECT_EQ(ReadFile(Recording()), LiveChunks(3));
    EXPECT_TRUE(sink->WaitFor(TransferOutcomeNotifier::kFinishedKey));
    EXPECT_EQ(manager->GetDownloadRequest(server.Address("/live")), nullptr);
}

TEST_F(ScheduleBackgroundDownloadManagerTest, CancellingStopsTheStreamAndRemovesTheFile)
{
    server.HoldAfter(2);
    Schedule(std::nullopt, std::nullopt);
    ASSERT_TRUE(receiver->WaitFor("p24"));
    ASSERT_TRUE(std::filesystem::exists(Recording()));

    manager->CancelScheduledDownload(server.Address("/live"));
    EXPECT_EQ(receiver->Events().back(), "s4");
    const auto session = manager->SessionForTesting();
    EXPECT_TRUE(Eventually([&] { return session->GetAllTasks().empty(); }));
    settings->queue->Flush();
    EXPECT_FALSE(std::filesystem::exists(Recording()));
    EXPECT_TRUE(sink->WaitFor(TransferOutcomeNotifier::kCancelledKey));
    EXPECT_EQ(receiver->Events().back(), "s4");
}

TEST_F(ScheduleBackgroundDownloadManagerTest, ATransportFailureKeepsThePartialFileAsFailed)
{
    // The server goes away in the middle of the stream.
    auto gone = std::make_unique<TransferTestServer>("");
    gone->HoldAfter(2);
    const auto address = gone->Address("/live");
    lookup->Add(address, {"rec-2", "Broken"});
    async::SyncWait(manager->ScheduleDownload(address, std::nullopt, std::string("broken.ts"),
                                              receiver, std::optional<base::DateTime>(),
                                              std::optional<base::DateTime>()));
    ASSERT_TRUE(receiver->WaitFor("p24"));
    gone.reset();
    ASSERT_TRUE(receiver->WaitFor("s5"));
    const auto kept = ReadFile(folder.Path() / "broken.ts");
    EXPECT_EQ(kept.rfind(LiveChunks(2), 0), 0u);
    EXPECT_EQ(kept, LiveChunks(static_cast<int>(kept.size() / 12)));
    EXPECT_NE(manager->GetDownloadRequest(address), nullptr);
    EXPECT_TRUE(sink->WaitFor(TransferOutcomeNotifier::kFailedKey));
}

TEST_F(ScheduleBackgroundDownloadManagerTest, ThePlainStartIsRefused)
{
    EXPECT_THROW(async::SyncWait(manager->StartDownload(server.Address("/live"), std::nullopt,
                                                        std::nullopt, receiver)),
                 std::logic_error);
}

TEST_F(ScheduleBackgroundDownloadManagerTest, TimesWithAnOffsetMeanTheSameInstant)
{
    const auto start = clock->UtcNow().AddMinutes(10);
    async::SyncWait(manager->ScheduleDownload(
        server.Address("/live"), std::nullopt, std::string("news.ts"), receiver,
        std::optional<DateTimeOffset>(DateTimeOffset::FromDateTime(start)),
        std::optional<DateTimeOffset>(DateTimeOffset::FromDateTime(start.AddMinutes(5)))));
    const auto request = manager->GetDownloadRequest(server.Address("/live"));
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->ScheduledStart()->Ticks(), start.Ticks());
    EXPECT_EQ(request->ScheduledEnd()->Ticks(), start.AddMinutes(5).Ticks());
}

} // namespace
} // namespace tavlo::net
