/*
 * Covers a download list whose removal depends on the state of the download: the file is deleted,
 * a running transfer or recording is cancelled, and the record is kept or dropped. Downloads are
 * saved through service_ and read back through store_, while two CancelRecorder objects show which
 * side was told to cancel. Removal works on the row it is given, which need not be in the list.
 * The remaining tests follow the change handler as the screen is shown, hidden and closed, and the
 * notices of the state flag.
 */
#include "ViewModelTestFixture.h"

#include "core/viewmodels/lists/BaseKindViewModelE.h"

#include <fstream>

#include <unistd.h>

namespace tavlo::viewmodels {
namespace {

using base::DateTime;
using base::DateTimeKind;
using models::DownloadModel;
using testing::PropertyCounter;
using testing::RunMainUntil;

struct HeldDownloadRow {
    std::optional<DownloadModel> Held;
    const std::optional<DownloadModel>& Item() const { return Held; }
    void SetItem(std::optional<DownloadModel> value) { Held = std::move(value); }
};

// Plays both roles, and one Cancel serves both interfaces. The fixture makes two separate objects,
// so a cancel sent to the transfers can be told from one sent to the scheduler.
class CancelRecorder : public ITransferManager, public IRecordingScheduler {
public:
    std::vector<std::string> Cancelled;
    bool Cancel(std::string address) override
    {
        Cancelled.push_back(std::move(address));
        // Every cancel is reported as successful.
        return true;
    }
    async::Task<void> ScheduleAsync(std::string, std::string, std::string, DateTime, DateTime,
                                    std::shared_ptr<models::EventSourceRecord>) override
    {
        co_return;
    }
};

// Lists every stored download.
class DownloadsViewModel : public BaseKindViewModelE<HeldDownloadRow> {
public:
    using BaseKindViewModelE::BaseKindViewModelE;
    std::shared_ptr<data::LocalStore5> Store;
    int Loads = 0;

protected:
    async::Task<void> LoadDownloadsAsync() override
    {
        ++Loads;
        // The local copy keeps the store alive while the fetch is suspended.
        auto store = Store;
        auto downloads = co_await store->GetAllAsync();
        std::vector<ItemPtr> rows;
        for (auto& download : downloads)
            rows.push_back(std::make_shared<HeldDownloadRow>(HeldDownloadRow{std::move(download)}));
        // Replaces the whole content in one step, so a reload cannot leave duplicates of the rows
        // already shown.
        Items().ReplaceWith(std::move(rows));
    }
};

class BaseKindViewModelETest : public testing::ViewModelTest {
protected:
    std::shared_ptr<DownloadsViewModel> NewViewModel()
    {
        auto vm = std::make_shared<DownloadsViewModel>(records_, transfers_, scheduler_, loggers_,
                                                       navigation_, nullptr, nullptr);
        vm->Store = store_;
        return vm;
    }
    ~BaseKindViewModelETest() override
    {
        // The temporary folder can only be cleared once its folders are writable again.
        std::error_code ignored;
        // The overload with an error code does not report a failed permission change by throwing,
        // which matters inside a destructor.
        for (const auto& folder : lockedFolders_)
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace, ignored);
    }
    std::string MakeFile(const std::string& name)
    {
        const auto path = (dir_ / name).string();
        // The temporary stream closes at the end of this statement, so the file is complete when
        // the path is returned.
        std::ofstream(path) << "data";
        return path;
    }
    // A download's file that cannot be deleted: for an ordinary user it sits in a read-only
    // folder; root deletes from such a folder anyway, so there a folder with something in it
    // takes the file's place.
    std::filesystem::path UndeletableFile(const std::string& name)
    {
        const auto folder = dir_ / name;
        std::filesystem::create_directory(folder);
        const auto path = folder / "download.ts";
        // Deleting a single path fails when it is a folder that is not empty. No permissions are
        // changed on this branch, so the folder is not added to lockedFolders_.
        if (::geteuid() == 0) {
            std::filesystem::create_directory(path);
            std::ofstream(path / "part") << "data";
            return path;
        }
        // The file has to be written before the folder is locked, since a read-only folder takes
        // no new files. Read and execute rights stay, so the test can still look the file up.
        std::ofstream(path) << "data";
        std::filesystem::permissions(
            folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec,
            std::filesystem::perm_options::replace);
        // Remembered so the destructor can give the rights back before the temporary folder is
        // cleared.
        lockedFolders_.push_back(folder);
        return path;
    }

    // Declared ahead of records_, which wraps it in its initialiser.
    std::shared_ptr<data::DownloadDataService> service_ = NewDownloadService();
    std::shared_ptr<data::LocalStore5> store_ = NewDownloadStore();
    std::shared_ptr<IRecordService> records_ =
        std::make_shared<DataRecordService<data::DownloadDataService>>(service_);
    std::shared_ptr<CancelRecorder> transfers_ = std::make_shared<CancelRecorder>();
    std::shared_ptr<CancelRecorder> scheduler_ = std::make_shared<CancelRecorder>();
    std::vector<std::filesystem::path> lockedFolders_;
};

TEST_F(BaseKindViewModelETest, RemovalFollowsTheDownloadsState)
{
    // The first fields describe the download to set up; the two cancel counts and recordRemains
    // are what its removal should lead to.
    struct Case {
        const char* name;
        std::int32_t state;
        bool schedule, stored, withFile, withAddress;
        std::size_t transferCancels, schedulerCancels;
        bool recordRemains;
    };
    // In state 1 a schedule decides who is told: the recording cancels on scheduler_, the plain
    // download on transfers_. The queued row has no address to cancel by, so neither is called.
    // States 0, 1 and -1 keep their record, while the stored rows in states 3 and 5 lose it.
    const Case cases[] = {
        {"running recording", 1, true, true, true, true, 0, 1, true},
        {"running download", 1, false, true, true, true, 1, 0, true},
        {"queued without address", 0, false, true, true, false, 0, 0, true},
        {"finished", 3, false, true, true, true, 0, 0, false},
        {"cancelled, never stored", 4, false, false, true, true, 0, 0, false},
        {"failed without file", 5, false, true, false, true, 0, 0, false},
        {"unknown state", -1, false, true, true, true, 0, 0, true},
    };
    auto vm = NewViewModel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One view model and its recorders serve all the rows, so the earlier cancels have to be
        // cleared for the counts to hold.
        transfers_->Cancelled.clear();
        scheduler_->Cancelled.clear();
        DownloadModel download = Download(c.name);
        download.State = c.state;
        const auto file = c.withFile ? MakeFile(std::string(c.name) + ".ts") : std::string();
        // A row without a file still carries a path, to a file that was never made, so the removal
        // has to get past a missing file.
        FilePath(download) = c.withFile ? file : (dir_ / "missing.ts").string();
        if (c.withAddress)
            SourceAddress(download) = "http://127.0.0.1/stream";
        if (c.schedule) {
            download.ScheduledStart = DateTime(2026, 3, 10, 20, 0, 0, DateTimeKind::Utc);
            download.ScheduledStop = DateTime(2026, 3, 10, 21, 0, 0, DateTimeKind::Utc);
        }
        // The saved copy replaces the local one because its Id is needed to read the record back.
        // A row that is not stored goes in exactly as built.
        if (c.stored)
            download = Wait(service_->SaveAsync(download, {}, true));
        auto row = std::make_shared<HeldDownloadRow>(HeldDownloadRow{download});

        PropertyCounter hasItems(*vm, "HasItems");
        Wait(vm->RemoveDownloadAsync(row));

        // The removal announces HasItems once even though the row was never part of the list.
        EXPECT_EQ(hasItems.Count(), 1);
        if (c.withFile) {
            EXPECT_FALSE(std::filesystem::exists(file));
        }
        EXPECT_EQ(transfers_->Cancelled.size(), c.transferCancels);
        EXPECT_EQ(scheduler_->Cancelled.size(), c.schedulerCancels);
        // There is no record to read back for a download that was never stored, so its
        // recordRemains goes unchecked.
        if (c.stored) {
            const auto back = Wait(store_->GetAsync(*download.Id));
            EXPECT_EQ(back.has_value(), c.recordRemains);
        }
    }
}

TEST_F(BaseKindViewModelETest, AFileThatCannotBeDeletedIsLoggedAndTheRemovalGoesOn)
{
    struct Case {
        const char* name;
        std::int32_t state;
        std::size_t transferCancels;
        bool recordRemains;
    };
    // The same results as for these two states when the file can be deleted: one cancel for the
    // running download, and only the finished one loses its record.
    const Case cases[] = {
        {"finished", 3, 0, false},
        {"running download", 1, 1, true},
    };
    auto vm = NewViewModel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        transfers_->Cancelled.clear();
        // Cleared for each row, so the message expected below cannot be left over from the one
        // before.
        loggers_->Clear();
        DownloadModel download = Download(c.name);
        download.State = c.state;
        SourceAddress(download) = "http://127.0.0.1/stream";
        const auto file = UndeletableFile(c.name);
        FilePath(download) = file.string();
        download = Wait(service_->SaveAsync(download, {}, true));
        auto row = std::make_shared<HeldDownloadRow>(HeldDownloadRow{download});

        PropertyCounter hasItems(*vm, "HasItems");
        Wait(vm->RemoveDownloadAsync(row));

        // Confirms that the file really resisted deletion; otherwise the rest would prove nothing
        // about the failure path.
        EXPECT_TRUE(std::filesystem::exists(file));
        EXPECT_TRUE(loggers_->Contains("Could not delete the download's file"));
        EXPECT_EQ(transfers_->Cancelled.size(), c.transferCancels);
        EXPECT_EQ(Wait(store_->GetAsync(*download.Id)).has_value(), c.recordRemains);
        EXPECT_EQ(hasItems.Count(), 1);
    }
}

TEST_F(BaseKindViewModelETest, TheStoreIsFollowedOnceAndNoLongerOnceTheScreenIsHidden)
{
    auto vm = NewViewModel();
    EXPECT_FALSE(vm->HasItems());
    vm->Prepare(std::nullopt);
    vm->ViewAppearing();
    // The first load is waited for before saving, so that the save leads to a load of its own.
    ASSERT_TRUE(RunMainUntil([&] { return vm->Loads == 1; }));

    Wait(service_->SaveAsync(Download("one"), {}, true));
    ASSERT_TRUE(RunMainUntil([&] { return vm->Items().Count() == 1; }));
    // One load for appearing and one for the save. A handler attached twice, by Prepare and again
    // by ViewAppearing, could bring a third.
    EXPECT_EQ(vm->Loads, 2);
    EXPECT_TRUE(vm->HasItems());

    vm->ViewDisappearing();
    vm->ViewDisappeared();
    EXPECT_FALSE(vm->IsChangeHandlerAttached());
    Wait(service_->SaveAsync(Download("two"), {}, true));
    testing::RunMainUntilIdle();
    // The save was made while the screen was hidden, so it triggers no load and "two" is not
    // fetched yet.
    EXPECT_EQ(vm->Loads, 2);

    // Shown again it follows the store again, until the screen is closed for good.
    vm->ViewAppearing();
    EXPECT_TRUE(vm->IsChangeHandlerAttached());
    // No save happens after the screen is shown again, so appearing itself must load for "two" to
    // turn up.
    ASSERT_TRUE(RunMainUntil([&] { return vm->Items().Count() == 2; }));
    vm->ViewDestroy(mvvm::ViewFinishing::Yes);
    EXPECT_FALSE(vm->IsChangeHandlerAttached());
}

TEST_F(BaseKindViewModelETest, TheStateFlagNotifies)
{
    auto vm = NewViewModel();
    PropertyCounter flag(*vm, "StateFlag");
    vm->SetStateFlag(true);
    vm->SetStateFlag(true);
    EXPECT_TRUE(vm->StateFlag());
    // The second call sets the value already held and raises no further notice.
    EXPECT_EQ(flag.Count(), 1);
}

} // namespace
} // namespace tavlo::viewmodels
