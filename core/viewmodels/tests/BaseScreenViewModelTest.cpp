/*
 * Tests how the shared screen view model schedules and cancels recordings. Scheduling takes an
 * item, a channel and a programme, fills in the item's download, builds a file name inside the
 * provided folder and hands the job to the scheduler together with an event record. The scheduler
 * here only keeps what it was given, so a test plays the transfer by reporting states on that
 * record. With an updater present those states reach the stored download, which the tests read
 * back while pumping the main thread.
 */
#include "ViewModelTestFixture.h"

#include "core/viewmodels/lists/BaseScreenViewModel.h"
#include "core/models/ChannelModelFields.h"
#include "core/models/DownloadModelFields.h"
#include "core/models/ProgrammeModelFields.h"

#include <filesystem>

namespace tavlo::viewmodels {
namespace {

using base::DateTime;
using base::DateTimeKind;
using models::ChannelModel;
using models::DownloadModel;
using models::ProgrammeModel;

// Adds only the Prepare override, which ignores its parameter, so that the recording methods of
// the base can be called on a concrete type.
class ScreenViewModel : public BaseScreenViewModel<int> {
public:
    using BaseScreenViewModel::BaseScreenViewModel;
    void Prepare(int) override {}
};

// Has no base class, so the recording methods accept it by its Item and SetItem alone. While Held
// is empty, scheduling creates a download; otherwise it updates the one held.
struct RecordingItem {
    std::optional<DownloadModel> Held;
    const std::optional<DownloadModel>& Item() const { return Held; }
    void SetItem(std::optional<DownloadModel> value) { Held = std::move(value); }
};

class FixedFolder : public IRecordingFolderProvider {
public:
    explicit FixedFolder(std::string folder) : folder_(std::move(folder)) {}
    async::Task<std::string> GetRecordingFolderAsync() override { co_return folder_; }

private:
    std::string folder_;
};

class FixedSuffix : public IFileSuffixProvider {
public:
    std::vector<std::string> Asked;
    // Answers the same suffix for any address and keeps the address as received, which lets a test
    // see that it arrived trimmed.
    std::string GetFileSuffix(std::string address) override
    {
        Asked.push_back(std::move(address));
        return ".ts";
    }
};

class RecordingScheduler : public IRecordingScheduler {
public:
    // Keeps the shared event record along with the arguments, so a test can report transfer states
    // after ScheduleAsync has returned.
    struct Scheduled {
        std::string Address, Folder, FileName;
        DateTime Start, Stop;
        std::shared_ptr<models::EventSourceRecord> Record;
    };
    std::vector<Scheduled> Calls;
    std::vector<std::string> Cancelled;

    async::Task<void> ScheduleAsync(std::string address, std::string folder, std::string fileName,
                                    DateTime start, DateTime stop,
                                    std::shared_ptr<models::EventSourceRecord> record) override
    {
        Calls.push_back({address, folder, fileName, start, stop, record});
        co_return;
    }
    // Returns false even though it noted the address, so cancelling has to complete with that
    // answer too.
    bool Cancel(std::string address) override
    {
        Cancelled.push_back(std::move(address));
        return false;
    }
};

class BaseScreenViewModelTest : public testing::ViewModelTest {
protected:
    // The updater is a parameter because some tests run without one. The same downloads object
    // fills two constructor parameters.
    std::shared_ptr<ScreenViewModel>
    NewViewModel(std::shared_ptr<app::DownloadStatusUpdater> updater)
    {
        return std::make_shared<ScreenViewModel>(loggers_, navigation_, folder_, suffix_,
                                                 scheduler_, downloads_, downloads_,
                                                 std::move(updater));
    }
    static ChannelModel Channel()
    {
        ChannelModel channel;
        Name(channel) = "News";
        // The blanks at both ends are deliberate: the suffix provider must get the trimmed
        // address, while the download and the scheduler keep it as it stands.
        StreamAddress(channel) = " http://127.0.0.1/live/news.ts ";
        return channel;
    }
    // The times are fixed, so calling this again with any title gives the same start and stop to
    // compare with. Without an id the programme offers no key for the download.
    static ProgrammeModel Programme(std::string title, bool withId = true)
    {
        ProgrammeModel programme;
        if (withId)
            programme.Id = base::Guid::Parse("0190a0b0-0000-7000-8000-000000000001");
        ProgrammeTitle(programme) = std::move(title);
        programme.Start = DateTime(2026, 3, 10, 20, 15, 0, DateTimeKind::Utc);
        programme.Stop = DateTime(2026, 3, 10, 21, 0, 0, DateTimeKind::Utc);
        return programme;
    }

    // Pins the local zone, because the start time becomes part of the file name: 20:15 UTC has to
    // read "20-15" on every machine.
    tavlo::testing::ScopedTimeZone zone_{"UTC"};
    // Declaration order matters from here on: folder_ is built from this path and updater_ from
    // downloads_, so each must stay below what it uses.
    std::string folderPath_ = (dir_ / "recordings").string();
    std::shared_ptr<FixedFolder> folder_ = std::make_shared<FixedFolder>(folderPath_);
    std::shared_ptr<FixedSuffix> suffix_ = std::make_shared<FixedSuffix>();
    std::shared_ptr<RecordingScheduler> scheduler_ = std::make_shared<RecordingScheduler>();
    std::shared_ptr<app::StoredDownloads> downloads_ =
        std::make_shared<app::StoredDownloads>(NewDownloadStore(), NewDownloadService());
    std::shared_ptr<app::DownloadStatusUpdater> updater_ =
        std::make_shared<app::DownloadStatusUpdater>(loggers_, downloads_, downloads_);

    // A missing download gives -1, so polling for a particular state simply goes on until the
    // download is there and has that state.
    std::int32_t StoredState(const base::Guid& key)
    {
        auto stored = Wait(downloads_->GetAsync(key, {}, false));
        return stored ? stored->State : -1;
    }
};

TEST_F(BaseScreenViewModelTest, AnItemWithoutDownloadGetsAStoredOneAndTheRecordingIsScheduled)
{
    auto vm = NewViewModel(updater_);
    auto item = std::make_shared<RecordingItem>();
    Wait(vm->ScheduleRecordingAsync(item, Channel(), Programme("Evening news"), {}));

    ASSERT_TRUE(item->Held);
    const auto& download = *item->Held;
    // The new download has an id, which the event record repeats below and which StoredState uses
    // to find it.
    ASSERT_TRUE(download.Id);
    EXPECT_EQ(Title(download), "Evening news");
    // The name is made of the start time, the title and the suffix. The colon of 20:15 becomes a
    // hyphen.
    EXPECT_EQ(FilePath(download), folderPath_ + "/2026-03-10 20-15 - Evening news.ts");
    EXPECT_EQ(SourceAddress(download), StreamAddress(Channel()));
    EXPECT_EQ(DownloadKey(download), "0190a0b0-0000-7000-8000-000000000001");
    EXPECT_EQ(download.ScheduledStart, Programme("").Start);
    EXPECT_EQ(download.ScheduledStop, Programme("").Stop);
    EXPECT_EQ(suffix_->Asked, std::vector<std::string>{"http://127.0.0.1/live/news.ts"});

    ASSERT_EQ(scheduler_->Calls.size(), 1u);
    const auto& call = scheduler_->Calls[0];
    EXPECT_EQ(call.Address, *StreamAddress(Channel()));
    EXPECT_EQ(call.Folder, folderPath_);
    EXPECT_EQ(call.FileName, "2026-03-10 20-15 - Evening news.ts");
    // The shared id is what connects a reported state to the right stored download.
    EXPECT_EQ(call.Record->Id, download.Id);

    // The scheduled transfer's states reach the stored download.
    call.Record->ReportStatus(models::TransferStatus::Transferring);
    // Polled, since the store may be updated only after ReportStatus has returned. Transferring is
    // stored as 2.
    ASSERT_TRUE(testing::RunMainUntil([&] { return StoredState(*download.Id) == 2; }));
}

TEST_F(BaseScreenViewModelTest, AnExistingPathStaysAndAProgrammeWithoutKeyKeepsTheDownloadKey)
{
    auto vm = NewViewModel(updater_);
    auto item = std::make_shared<RecordingItem>();
    DownloadModel existing;
    Title(existing) = "old title";
    FilePath(existing) = "/kept/path.ts";
    SourceAddress(existing) = "http://127.0.0.1/old";
    DownloadKey(existing) = "old-key";
    // The held download differs from the new data in all four fields, so each check below shows
    // clearly whether its field was kept or replaced.
    item->Held = existing;

    Wait(vm->ScheduleRecordingAsync(item, Channel(), Programme("New title", false), {}));

    ASSERT_TRUE(item->Held);
    EXPECT_EQ(Title(*item->Held), "New title");
    // A path once chosen is kept, although the title that would shape a new one has changed.
    EXPECT_EQ(FilePath(*item->Held), "/kept/path.ts");
    EXPECT_EQ(SourceAddress(*item->Held), StreamAddress(Channel()));
    // The old key stays because the programme has no id to replace it; with an id, the key would
    // be derived from that.
    EXPECT_EQ(DownloadKey(*item->Held), "old-key");
}

TEST_F(BaseScreenViewModelTest, ATitleNeverLeavesTheRecordingsFolder)
{
    // Covers parent steps, both kinds of separator, names that are nothing but dots or a
    // separator, and a title of control characters only.
    const std::string titles[] = {"../../etc/passwd", "a/b\\c", "..", "/", "\n\t"};
    auto vm = NewViewModel(nullptr);
    for (const auto& title : titles) {
        SCOPED_TRACE(title);
        auto item = std::make_shared<RecordingItem>();
        Wait(vm->ScheduleRecordingAsync(item, Channel(), Programme(title), {}));
        const std::filesystem::path path(FilePath(*item->Held).value());
        // Compares the parent folder exactly, so neither a step upwards nor a new subfolder gets
        // through.
        EXPECT_EQ(path.parent_path(), std::filesystem::path(folderPath_));
        const auto& fileName = scheduler_->Calls.back().FileName;
        // The scheduler and the stored path must name the same file; otherwise the download would
        // point to a file that was never written.
        EXPECT_EQ(fileName, path.filename().string());
        EXPECT_EQ(fileName.find('/'), std::string::npos);
        EXPECT_NE(fileName.front(), '.');
    }
}

TEST_F(BaseScreenViewModelTest, WithoutAnUpdaterTheRecordingIsScheduledAllTheSame)
{
    auto vm = NewViewModel(nullptr);
    auto item = std::make_shared<RecordingItem>();
    Wait(vm->ScheduleRecordingAsync(item, Channel(), Programme("Film"), {}));
    ASSERT_EQ(scheduler_->Calls.size(), 1u);
    // With no updater nothing listens to the record, yet the call to the scheduler is still made.
    EXPECT_EQ(scheduler_->Calls[0].Record->ValueChanged.SubscriberCount(), 0u);
}

TEST_F(BaseScreenViewModelTest, TheStatusHandlerAppliesEveryReportedState)
{
    const auto stored = Wait(downloads_->SaveAsync(Download("film"), {}, true));
    auto record = std::make_shared<models::EventSourceRecord>();
    // The handler learns from this id which stored download to update.
    record->Id = stored.Id;
    ScreenViewModel::AttachStatusHandler(record, updater_, {});
    // A null record is accepted and ignored, which leaves the subscriber count of the real record
    // at one.
    ScreenViewModel::AttachStatusHandler(nullptr, updater_, {});
    EXPECT_EQ(record->ValueChanged.SubscriberCount(), 1u);
    record->ReportStatus(models::TransferStatus::Transferring);
    // Waits for the first state to be stored before reporting the next, so that both are seen:
    // first 2, then 5 for Failed.
    ASSERT_TRUE(testing::RunMainUntil([&] { return StoredState(*stored.Id) == 2; }));
    record->ReportStatus(models::TransferStatus::Failed);
    ASSERT_TRUE(testing::RunMainUntil([&] { return StoredState(*stored.Id) == 5; }));
}

TEST_F(BaseScreenViewModelTest, CancellingCompletesAtOnceWithTheSourceAddress)
{
    auto vm = NewViewModel(updater_);
    auto item = std::make_shared<RecordingItem>();
    // This download was never saved, so cancelling depends on its source address and not on a
    // stored entry.
    item->Held = DownloadModel{};
    SourceAddress(*item->Held) = "http://127.0.0.1/live/1.ts";
    Wait(vm->CancelRecordingAsync(item));
    EXPECT_EQ(scheduler_->Cancelled, std::vector<std::string>{"http://127.0.0.1/live/1.ts"});
}

} // namespace
} // namespace tavlo::viewmodels
