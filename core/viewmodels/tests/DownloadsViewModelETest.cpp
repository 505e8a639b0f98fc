/*
 * Tests two lists over downloads stored in a database: which records each list shows, which rows
 * can be opened or shared, and what removal does to the transfer, the file and the record. Save
 * writes a record and, unless told otherwise, a real file; NewRecordings or NewFilms then builds a
 * list over the same stores and pumps the main loop until rows appear. Records have to be saved
 * before the list is built, because Show fails the test when no row arrives. The opener, the
 * dialogs and the transfer fake are shared by the lists of a test, so their recorded calls add up
 * unless the test clears them.
 */
#include "core/viewmodels/content/DownloadsViewModelE.h"
#include "ChannelItemFakes.h"
#include "ContentTestFixture.h"
#include "core/app/services/StoredDownloadList.h"
#include "core/models/DownloadModelFields.h"
#include "core/viewmodels/content/KindOneDownloadsViewModelE.h"
#include "testing/Waiting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tavlo::viewmodels {
namespace {

using Dialog = mvvm::RecordingDialogService::Kind;
using tavlo::testing::PumpMainUntil;

// Cancels by address and notes whether the download's file was still there at that moment.
class WatchingTransfers : public ITransferManager, public IRecordingScheduler {
public:
    explicit WatchingTransfers(std::filesystem::path file) : file_(std::move(file)) {}
    // The flag settles the order of two side effects that a later look at the disk could not tell
    // apart: true means the cancellation came while the file was still there, so before any
    // deletion.
    bool Cancel(std::string address) override
    {
        Cancelled.push_back({std::move(address), std::filesystem::exists(file_)});
        return true;
    }
    // Scheduling is accepted and dropped; the co_return makes this a coroutine, so callers still
    // get a task they can await.
    async::Task<void> ScheduleAsync(std::string, std::string, std::string, base::DateTime,
                                    base::DateTime,
                                    std::shared_ptr<models::EventSourceRecord>) override
    {
        co_return;
    }
    struct Cancellation {
        std::string Address;
        bool FileStillThere;
        // Compares address and flag together, so a test can check the whole sequence of
        // cancellations with one EXPECT_EQ.
        bool operator==(const Cancellation&) const = default;
    };
    std::vector<Cancellation> Cancelled;

private:
    std::filesystem::path file_;
};

// The two download lists over stored downloads of the playlist the real coordinator added.
class DownloadsViewModelETest : public testing::ContentScreenTest {
protected:
    DownloadsViewModelETest() { BuildProvider(); }

    // The bundle gets a NoTransfers object of its own, so calls made through that member do not
    // show up in transfers_->Cancelled.
    std::shared_ptr<DownloadsViewModelE> NewRecordings()
    {
        DownloadsViewModelE::Services lists{downloads_,
                                            entries_,
                                            opener,
                                            texts,
                                            dialogs_,
                                            std::make_shared<testing::FixedPictureAddress>(),
                                            std::make_shared<testing::NoTransfers>()};
        // transfers_ fills two parameters because the one fake implements both the transfer
        // manager and the recording scheduler.
        auto vm = std::make_shared<DownloadsViewModelE>(Store(), transfers_, transfers_, loggers_,
                                                        navigation, std::move(lists));
        Show(*vm);
        return vm;
    }
    std::shared_ptr<KindOneDownloadsViewModelE> NewFilms()
    {
        KindOneDownloadsViewModelE::Services lists{downloads_, entries_, opener, texts, dialogs_};
        auto vm = std::make_shared<KindOneDownloadsViewModelE>(
            Store(), transfers_, transfers_, loggers_, navigation, std::move(lists), *provider);
        Show(*vm);
        return vm;
    }
    // Each call wraps the same downloadService, so separate lists still work on the same stored
    // records.
    std::shared_ptr<IRecordService> Store()
    {
        return std::make_shared<DataRecordService<data::DownloadDataService>>(downloadService);
    }
    // Returns void because ASSERT_TRUE can only be used in a void function. A failed assertion
    // leaves just this function, and the caller goes on with a view model that has no rows.
    template <typename T> void Show(T& vm)
    {
        vm.Prepare(std::nullopt);
        vm.ViewAppearing();
        ASSERT_TRUE(PumpMainUntil([&] { return vm.HasItems(); }));
    }

    // Decides whether Save fills in the scheduled start and stop. The tests use Recording for rows
    // of the first list and None for rows of the film list.
    enum class Schedule { None, Recording };
    // All records saved with a file point to the same file_, so deleting it for one row removes it
    // for the others too. With withFile false the record gets no path, but a file left by an
    // earlier Save stays on disk.
    models::DownloadModel Save(std::string key, std::string address, std::int32_t state,
                               Schedule schedule, bool withFile = true)
    {
        models::DownloadModel download;
        models::DownloadKey(download) = std::move(key);
        models::SourceAddress(download) = std::move(address);
        download.State = state;
        if (withFile) {
            models::FilePath(download) = file_.string();
            // The stream is a temporary, so the file is written and closed at the end of this
            // statement, before the record that points to it is saved.
            std::ofstream(file_) << "video";
        }
        if (schedule == Schedule::Recording) {
            download.ScheduledStart =
                base::DateTime(2026, 3, 10, 12, 0, 0, base::DateTimeKind::Utc);
            download.ScheduledStop = base::DateTime(2026, 3, 10, 13, 0, 0, base::DateTimeKind::Utc);
        }
        return Wait(downloadService->SaveAsync(download, {}, true));
    }
    // Yields a new key on each call, so recordings never collide. The recordings list expects a
    // GUID here: a record whose key is plain text is left out.
    std::string ProgrammeKey() const { return base::Guid::NewGuid().ToString(); }
    std::int64_t StoredDownloads() { return Count("SELECT COUNT(*) FROM Downloads"); }

    // Must stay declared before transfers_, whose initializer copies this path; members are
    // initialized in the order of their declaration.
    std::filesystem::path file_ = dir_.Path() / "recording.ts";
    std::shared_ptr<WatchingTransfers> transfers_ = std::make_shared<WatchingTransfers>(file_);
    std::shared_ptr<app::StoredDownloadList> downloads_ =
        std::make_shared<app::StoredDownloadList>(downloadStore);
};

// Keeps the order of the rows and turns a missing address into an empty string, so such a row
// still shows up in a comparison instead of vanishing.
template <typename TList> std::vector<std::string> Addresses(const TList& vm)
{
    std::vector<std::string> addresses;
    for (const auto& row : vm.Items())
        addresses.push_back(models::SourceAddress(*row->Item()).value_or(""));
    return addresses;
}

// Five records leave one row per list. Of the recordings, the second drops out for its key and the
// third for its empty address; of the films, the second drops out for its empty address. Neither
// list may pick up the other kind.
TEST_F(DownloadsViewModelETest, EachListShowsItsOwnDownloadsAndLeavesOutIncompleteOnes)
{
    AddPlaylist();
    Save(ProgrammeKey(), "http://streams.test/news1", 3, Schedule::Recording);
    Save("not a key", "http://streams.test/news2", 3, Schedule::Recording);
    Save(ProgrammeKey(), "", 3, Schedule::Recording);
    Save("film", "http://streams.test/movie/night.mp4", 1, Schedule::None);
    Save("film", "", 1, Schedule::None);

    auto recordings = NewRecordings();
    EXPECT_EQ(Addresses(*recordings), std::vector<std::string>{"http://streams.test/news1"});
    // Save never sets a name, so the one checked here has to come from the playlist's entries and
    // not from the download record.
    ASSERT_TRUE(recordings->Items()[0]->Model());
    EXPECT_EQ(models::Name(*recordings->Items()[0]->Model()), "News One");

    auto films = NewFilms();
    EXPECT_EQ(Addresses(*films), std::vector<std::string>{"http://streams.test/movie/night.mp4"});
    ASSERT_TRUE(films->Items()[0]->Model());
    EXPECT_EQ(models::Name(*films->Items()[0]->Model()), "Night Train");
}

TEST_F(DownloadsViewModelETest, OnlyAFinishedRecordingWithAFileIsPlayedOrShared)
{
    AddPlaylist();
    struct Case {
        const char* name;
        std::int32_t state;
        bool withFile;
        bool playable;
    };
    // Only the first case meets both conditions. The second lacks the file, and the last two have
    // a file but a state other than 3.
    const Case cases[] = {
        {"finished with its file", 3, true, true},
        {"finished without a file", 3, false, false},
        {"under way", 2, true, false},
        {"failed", 4, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves the current case's record as the only one, so Items()[0] below is certain to be
        // its row.
        database_->GetConnection().Execute("DELETE FROM Downloads");
        Save(ProgrammeKey(), "http://streams.test/news1", c.state, Schedule::Recording, c.withFile);
        auto list = NewRecordings();
        auto row = list->Items()[0];
        // The recorders outlive an iteration; without clearing them the counts below would include
        // earlier cases.
        opener->Requests.clear();
        dialogs_->Clear();

        Wait(list->SecondItemCommand()->ExecuteAsync(std::any(row)));
        ASSERT_EQ(opener->Requests.size(), c.playable ? 1u : 0u);
        if (c.playable) {
            // Playback uses the local file, not the stream address that the record also holds.
            EXPECT_EQ(opener->Requests[0].Address, file_.string());
        }

        std::vector<std::size_t> shared;
        auto subscription = list->FileActionRequested.Subscribe(
            [&](const std::vector<DownloadsViewModelE::Row>& rows) {
                shared.push_back(rows.size());
            });
        // The answer has to be scripted before the command runs. Execute is not waited for, so the
        // checks right below rely on the sheet being handled within the call.
        dialogs_->ScriptSheetChoice("ShareOption");
        list->ThirdItemCommand()->Execute(std::any(row));
        EXPECT_EQ(OptionTexts(*dialogs_),
                  (std::vector<std::string>{"ShareOption", "SheetOption1", "OptionsCancel"}));
        // The sheet offers sharing in every case; the refusal comes after the choice, as one alert
        // and no event.
        EXPECT_EQ(shared, c.playable ? std::vector<std::size_t>{1} : std::vector<std::size_t>{});
        EXPECT_EQ(dialogs_->CallsOf(Dialog::Alert).size(), c.playable ? 0u : 1u);
    }
}

TEST_F(DownloadsViewModelETest, RemovingCancelsARunningTransferBeforeItsFileIsDeleted)
{
    AddPlaylist();
    struct Case {
        const char* name;
        std::int32_t state;
        Schedule schedule;
        // An empty list means that Cancel must not be called at all.
        std::vector<WatchingTransfers::Cancellation> cancelled;
        std::int64_t recordsLeft;
    };
    // State 2 is cancelled while its file exists and keeps its record. States 3 and 5 cancel
    // nothing and lose the record. The file goes in all three cases.
    const Case cases[] = {
        {"a running recording", 2, Schedule::Recording, {{"http://streams.test/news1", true}}, 1},
        {"a finished recording", 3, Schedule::Recording, {}, 0},
        {"a failed recording", 5, Schedule::Recording, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        database_->GetConnection().Execute("DELETE FROM Downloads");
        transfers_->Cancelled.clear();
        Save(ProgrammeKey(), "http://streams.test/news1", c.state, c.schedule);
        auto list = NewRecordings();

        // The declined round comes first, so the same row can serve for both answers: a No must
        // leave file and record as they were.
        dialogs_->ScriptConfirm(false);
        Wait(list->FirstItemCommand()->ExecuteAsync(std::any(list->Items()[0])));
        EXPECT_TRUE(std::filesystem::exists(file_));
        EXPECT_EQ(StoredDownloads(), 1);

        dialogs_->ScriptConfirm(true);
        Wait(list->FirstItemCommand()->ExecuteAsync(std::any(list->Items()[0])));
        // Comparing whole vectors also catches a second cancellation of the same address.
        EXPECT_EQ(transfers_->Cancelled, c.cancelled);
        EXPECT_FALSE(std::filesystem::exists(file_));
        EXPECT_EQ(StoredDownloads(), c.recordsLeft);
    }
}

TEST_F(DownloadsViewModelETest, EditModeMarksRowsAndDeletesTheMarkedOnesAfterAYes)
{
    AddPlaylist();
    // Neither film has a file, so this test is only about marks, events and records.
    Save("a", "http://streams.test/movie/night.mp4", 3, Schedule::None, false);
    Save("b", "http://streams.test/movie/harbour.mp4", 3, Schedule::None, false);
    auto films = NewFilms();
    ASSERT_EQ(films->Items().Count(), 2u);
    int started = 0;
    int ended = 0;
    auto onStart = films->EditingStarted.Subscribe([&] { ++started; });
    auto onEnd = films->EditingEnded.Subscribe([&] { ++ended; });

    // Outside edit mode a tap opens the row.
    Wait(films->SelectRowCommand()->ExecuteAsync(std::any(films->Items()[0])));
    EXPECT_EQ(opener->Requests.size(), 1u);

    films->ToggleEditCommand()->Execute();
    EXPECT_TRUE(films->IsEditing());
    // The same command that opened a row above now marks it, so the number of opener requests has
    // to stay at 1.
    Wait(films->SelectRowCommand()->ExecuteAsync(std::any(films->Items()[1])));
    EXPECT_EQ(opener->Requests.size(), 1u);
    EXPECT_EQ(films->SelectedRows(),
              std::vector<KindOneDownloadsViewModelE::Row>{films->Items()[1]});

    std::vector<std::size_t> shared;
    auto onShare = films->SelectionActionRequested.Subscribe(
        [&](const std::vector<KindOneDownloadsViewModelE::Row>& rows) {
            shared.push_back(rows.size());
        });
    films->ShareSelectedCommand()->Execute();
    EXPECT_EQ(shared, std::vector<std::size_t>{1});

    // A No keeps edit mode on and both records stored, so the deletion can be asked for again with
    // the marks still set.
    dialogs_->ScriptConfirm(false);
    Wait(films->DeleteSelectedCommand()->ExecuteAsync());
    EXPECT_TRUE(films->IsEditing());
    EXPECT_EQ(StoredDownloads(), 2);

    dialogs_->ScriptConfirm(true);
    Wait(films->DeleteSelectedCommand()->ExecuteAsync());
    EXPECT_FALSE(films->IsEditing());
    EXPECT_EQ(StoredDownloads(), 1);
    // The record is gone as soon as the command ends, but the rows may follow only after further
    // turns of the main loop, so the test pumps before it reads them.
    ASSERT_TRUE(PumpMainUntil([&] { return films->Items().Count() == 1; }));
    EXPECT_TRUE(films->SelectedRows().empty());
    EXPECT_EQ(Addresses(*films), std::vector<std::string>{"http://streams.test/movie/night.mp4"});

    // Entering and leaving clears the marks.
    films->ToggleEditCommand()->Execute();
    Wait(films->SelectRowCommand()->ExecuteAsync(std::any(films->Items()[0])));
    films->ExitEditCommand()->Execute();
    EXPECT_TRUE(films->SelectedRows().empty());
    // Two rounds: the first ended with the confirmed deletion, the second with ExitEditCommand.
    // The declined deletion in between raised no event.
    EXPECT_EQ(started, 2);
    EXPECT_EQ(ended, 2);
}

} // namespace
} // namespace tavlo::viewmodels
