#include "net/FileDownloader.h"
#include "net/tests/RecordingReceiver.h"
#include "net/tests/fake/FakeApiServer.h"
#include "platform/async/SyncWait.h"
#include "platform/base/Guid.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "testing/FileText.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tavlo::net {
namespace {

using async::SyncWait;
using Events = std::vector<std::string>;

using tavlo::testing::ReadFile;

class FixedFolder : public DownloadFolderSource {
public:
    explicit FixedFolder(std::string folder) : folder_(std::move(folder)) {}
    std::string DownloadFolder() override { return folder_; }

private:
    std::string folder_;
};

class FileDownloaderTest : public ::testing::Test {
protected:
    FileDownloaderTest()
        : downloader(std::make_shared<FixedFolder>(folder.Path().string()),
                     loggers.CreateLogger("FileDownloader"), QuickHandler())
    {}
    static HttpClientHandler QuickHandler()
    {
        HttpClientHandler handler;
        handler.LowSpeedTime = base::TimeSpan::FromSeconds(1);
        return handler;
    }
    std::string Path(const std::string& name) { return (folder / name).string(); }

    fake::FakeApiServer server;
    tavlo::testing::TempDir folder;
    base::RecordingLoggerFactory loggers;
    FileDownloader downloader;
    std::shared_ptr<testing::RecordingReceiver> receiver =
        std::make_shared<testing::RecordingReceiver>();
};

TEST_F(FileDownloaderTest, KnownLengthReportsProgressPerFullBuffer)
{
    const auto path = SyncWait(downloader.CopyWithProgressAsync(server.Url("/test/bytes/10000"), {},
                                                                Path("a.bin"), receiver));
    EXPECT_EQ(path, Path("a.bin"));
    EXPECT_EQ(receiver->Events(), (Events{"s1", "s2", "p4096", "p8192", "p10000", "s3"}));
    const auto percentages = receiver->Percentages();
    ASSERT_EQ(percentages.size(), 3u);
    EXPECT_DOUBLE_EQ(percentages[0], 40.96);
    EXPECT_DOUBLE_EQ(percentages[1], 81.92);
    EXPECT_DOUBLE_EQ(percentages[2], 100.0);
    EXPECT_EQ(ReadFile(*path).size(), 10000u);
}

TEST_F(FileDownloaderTest, UnknownLengthReportsOnlyStatuses)
{
    const auto path = SyncWait(downloader.CopyWithProgressAsync(server.Url("/test/chunked/10000"),
                                                                {}, Path("b.bin"), receiver));
    ASSERT_TRUE(path);
    EXPECT_EQ(receiver->Events(), (Events{"s1", "s2", "s3"}));
    const auto body = ReadFile(*path);
    ASSERT_EQ(body.size(), 10000u);
    EXPECT_EQ(body.substr(0, 3), "abc");
    EXPECT_EQ(body[9999], char('a' + 9999 % 26));
}

TEST_F(FileDownloaderTest, FailureStatusWritesNoFile)
{
    for (const char* route : {"/test/status/404", "/test/status-empty/500"}) {
        auto local = std::make_shared<testing::RecordingReceiver>();
        const auto path =
            SyncWait(downloader.CopyWithProgressAsync(server.Url(route), {}, Path("c.bin"), local));
        EXPECT_FALSE(path) << route;
        EXPECT_EQ(local->Events(), (Events{"s1", "s5"})) << route;
        EXPECT_FALSE(std::filesystem::exists(Path("c.bin"))) << route;
    }
}

TEST_F(FileDownloaderTest, BrokenTransfersReportFailedAndThrow)
{
    for (const char* route : {"/test/truncated", "/test/stall-body", "/test/redirect-loop"}) {
        auto local = std::make_shared<testing::RecordingReceiver>();
        EXPECT_THROW(
            SyncWait(downloader.CopyWithProgressAsync(server.Url(route), {}, Path("d.bin"), local)),
            HttpRequestError)
            << route;
        ASSERT_FALSE(local->Events().empty());
        EXPECT_EQ(local->Events().back(), "s5") << route;
    }
}

TEST_F(FileDownloaderTest, WorksWithoutReceiver)
{
    const auto path = SyncWait(downloader.CopyWithProgressAsync(server.Url("/test/bytes/100"), {},
                                                                Path("e.bin"), nullptr));
    EXPECT_EQ(path, Path("e.bin"));
}

TEST_F(FileDownloaderTest, CancellationLeavesThePartialFileAndReportsNothingMore)
{
    async::CancellationTokenSource source;
    // Cancels as soon as the transfer starts writing.
    class CancelOnTransferring : public testing::RecordingReceiver {
    public:
        explicit CancelOnTransferring(async::CancellationTokenSource& s) : source_(s) {}
        void ReportStatus(models::TransferStatus status) override
        {
            RecordingReceiver::ReportStatus(status);
            if (status == models::TransferStatus::Transferring)
                source_.request_stop();
        }

    private:
        async::CancellationTokenSource& source_;
    };
    auto local = std::make_shared<CancelOnTransferring>(source);
    EXPECT_THROW(SyncWait(downloader.CopyWithProgressAsync(
                     server.Url("/test/bytes/200000"), source.get_token(), Path("f.bin"), local)),
                 async::OperationCanceledError);
    EXPECT_EQ(local->Events(), (Events{"s1", "s2"}));
    EXPECT_TRUE(std::filesystem::exists(Path("f.bin")));
}

TEST_F(FileDownloaderTest, DefaultsToTheFolderSourceAndAGuidName)
{
    const auto path = SyncWait(downloader.DownloadFileAsync(server.Url("/test/bytes/10"), {},
                                                            std::nullopt, std::nullopt, nullptr));
    ASSERT_TRUE(path);
    const std::filesystem::path written(*path);
    EXPECT_EQ(written.parent_path(), folder.Path());
    EXPECT_TRUE(base::Guid::TryParse(written.filename().string()));
}

TEST_F(FileDownloaderTest, NeverReplacesAnExistingFile)
{
    std::ofstream(Path("keep.txt")) << "mine";
    const auto path = SyncWait(downloader.DownloadFileAsync(
        server.Url("/test/bytes/10"), {}, folder.Path().string(), "keep.txt", nullptr));
    EXPECT_EQ(path, Path("keep (2).txt"));
    EXPECT_EQ(ReadFile(Path("keep.txt")), "mine");
}

TEST_F(FileDownloaderTest, HostileNamesStayInsideTheFolder)
{
    const auto path = SyncWait(downloader.DownloadFileAsync(
        server.Url("/test/bytes/10"), {}, folder.Path().string(), "/etc/../../passwd", nullptr));
    ASSERT_TRUE(path);
    EXPECT_EQ(std::filesystem::path(*path).parent_path(), folder.Path());
}

TEST_F(FileDownloaderTest, LogsCarryNoCredentials)
{
    SyncWait(downloader.CopyWithProgressAsync(
        server.Url("/test/bytes/10?username=bob&password=hunter2"), {}, Path("g.bin"), nullptr));
    SyncWait(downloader.CopyWithProgressAsync(server.Url("/test/status/404?token=hunter2"), {},
                                              Path("h.bin"), nullptr));
    ASSERT_FALSE(loggers.Lines().empty());
    for (const auto& line : loggers.Lines())
        EXPECT_EQ(line.message.find("hunter2"), std::string::npos) << line.message;
}

} // namespace
} // namespace tavlo::net
