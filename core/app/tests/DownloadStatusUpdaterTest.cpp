#include "core/app/jobs/DownloadStatusUpdater.h"

#include "core/data/DownloadDataService.h"
#include "core/data/LocalStore5.h"
#include "core/data/tests/DataTestFixture.h"

#include "platform/async/RunOn.h"
#include "platform/async/WhenAll.h"

#include <atomic>
#include <fstream>

namespace tavlo::app {
namespace {

class DownloadStatusUpdaterTest : public data::testing::DataTest {
protected:
    DownloadStatusUpdaterTest() { std::ofstream(existingFile_) << "recorded"; }

    // Stores a download and answers its key.
    base::Guid Store(std::optional<std::string> path, bool scheduled, std::int32_t state = 2)
    {
        models::DownloadModel model;
        model.Text1 = "http://127.0.0.1/live/1.ts";
        model.Text2 = std::move(path);
        model.State = state;
        if (scheduled) {
            model.ScheduledStart = clock_->UtcNow();
            model.ScheduledStop = clock_->UtcNow().AddHours(1);
        }
        return *Wait(downloads_->SaveAsync(std::move(model), {}, true)).Id;
    }

    models::DownloadModel Read(base::Guid key) { return *Wait(store_->GetAsync(key)); }

    std::shared_ptr<data::LocalStore5> store_ =
        std::make_shared<data::LocalStore5>(database_, mapper_);
    std::shared_ptr<data::DownloadDataService> service_ =
        std::make_shared<data::DownloadDataService>(database_, options_, mapper_, loggers_,
                                                    messages_);
    std::shared_ptr<StoredDownloads> downloads_ =
        std::make_shared<StoredDownloads>(store_, service_);
    DownloadStatusUpdater updater_{loggers_, downloads_, downloads_};
    std::string existingFile_ = (dir_.Path() / "recording.ts").string();
};

TEST_F(DownloadStatusUpdaterTest, StoresTheReportedStatusWithTheRecordingCorrection)
{
    const struct {
        const char* Name;
        bool Scheduled;
        std::optional<std::string> Path;
        std::int32_t Status;
        std::int32_t State;
        bool PathKept;
    } cases[] = {
        {"scheduled, file on disk", true, existingFile_, 4, 3, true},
        {"scheduled, file gone", true, existingFile_ + ".gone", 4, 4, false},
        {"scheduled, empty path", true, std::string(), 4, 4, false},
        {"scheduled, no path", true, std::nullopt, 4, 4, false},
        {"not scheduled", false, existingFile_, 4, 4, true},
        {"not scheduled, file gone", false, existingFile_ + ".gone", 4, 4, true},
        {"completed", true, std::string("/nowhere"), 3, 3, true},
        {"failed", true, std::string("/nowhere"), 5, 5, true},
        {"transferring", false, std::string("/nowhere"), 2, 2, true},
    };
    for (const auto& c : cases) {
        const auto key = Store(c.Path, c.Scheduled, 1);
        Wait(updater_.UpdateStatusAsync(key, c.Status, {}));
        const auto stored = Read(key);
        EXPECT_EQ(stored.State, c.State) << c.Name;
        EXPECT_EQ(stored.Text2, c.PathKept ? c.Path : std::nullopt) << c.Name;
    }
}

TEST_F(DownloadStatusUpdaterTest, AReportWithoutDownloadChangesNothingAndLogsTwice)
{
    const auto key = Store(existingFile_, true);
    Wait(updater_.UpdateStatusAsync(std::nullopt, 4, {}));
    EXPECT_EQ(Read(key).State, 2);
    std::size_t lines = 0;
    for (const auto& line : loggers_->Lines())
        lines += line.category == "DownloadStatusUpdater";
    EXPECT_EQ(lines, 2u);
    EXPECT_TRUE(loggers_->Contains("names no download"));
}

TEST_F(DownloadStatusUpdaterTest, AnUnknownDownloadIsLeftAlone)
{
    const auto key = Store(existingFile_, true);
    Wait(updater_.UpdateStatusAsync(data::testing::Key(999), 4, {}));
    EXPECT_EQ(Read(key).State, 2);
    EXPECT_FALSE(loggers_->Contains("stored"));
}

// A saver that always fails, to see the failure reach the caller.
class FailingSaver : public IDownloadSaver {
public:
    async::Task<models::DownloadModel> SaveAsync(models::DownloadModel, async::CancellationToken,
                                                 bool) override
    {
        throw std::runtime_error("disk full");
        co_return models::DownloadModel();
    }
};

TEST_F(DownloadStatusUpdaterTest, ASaveFailureFailsTheUpdate)
{
    const auto key = Store(existingFile_, true);
    DownloadStatusUpdater updater(loggers_, downloads_, std::make_shared<FailingSaver>());
    EXPECT_THROW(Wait(updater.UpdateStatusAsync(key, 4, {})), std::runtime_error);
    EXPECT_EQ(Read(key).State, 2);
}

// Stores through the real saver; the first save waits (a bounded number of trips through the
// pool) for a second save to begin, so the first report's store takes longer than the next one's.
class SlowFirstSaver : public IDownloadSaver {
public:
    explicit SlowFirstSaver(std::shared_ptr<IDownloadSaver> saver) : saver_(std::move(saver)) {}
    async::Task<models::DownloadModel> SaveAsync(models::DownloadModel model,
                                                 async::CancellationToken token, bool flag) override
    {
        if (calls_++ == 0)
            for (int trip = 0; trip < 2000 && calls_ < 2; ++trip)
                co_await async::RunOnPool([] {});
        co_return co_await saver_->SaveAsync(std::move(model), token, flag);
    }

private:
    std::shared_ptr<IDownloadSaver> saver_;
    std::atomic<int> calls_{0};
};

TEST_F(DownloadStatusUpdaterTest, StatusesReportedOneAfterAnotherAreStoredInThatOrder)
{
    const auto key = Store(std::nullopt, false, 1);
    DownloadStatusUpdater updater(loggers_, downloads_,
                                  std::make_shared<SlowFirstSaver>(downloads_));
    std::vector<async::Task<void>> reports;
    reports.push_back(updater.UpdateStatusAsync(key, 2, {}));
    reports.push_back(updater.UpdateStatusAsync(key, 3, {}));
    Wait(async::WhenAll(std::move(reports)));
    EXPECT_EQ(Read(key).State, 3);
}

} // namespace
} // namespace tavlo::app
