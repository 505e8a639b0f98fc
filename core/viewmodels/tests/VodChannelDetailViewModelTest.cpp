/*
 * Exercises the film detail screen against a stored playlist, with recording doubles for
 * transfers, progress and the detail catalogue. A test makes a film row with Film, hands it to
 * Open, which builds the view model's services and prepares it, and then awaits the view model's
 * tasks or executes its commands. Results are read from three places: the row itself, the doubles'
 * records and the stores. The detail catalogue holds its first question until it is released, so
 * tests that wait for a load to finish signal it beforehand. Downloads are identified throughout
 * by a key derived from the film's Id.
 */
#include "ContentTestFixture.h"

#include "core/models/DownloadModelFields.h"
#include "core/models/ProgressEventSourceRecord.h"
#include "core/viewmodels/content/ContentRows.h"
#include "core/viewmodels/content/FilmTitleYear.h"
#include "core/viewmodels/content/VodChannelDetailPosterViewModel.h"
#include "core/viewmodels/content/VodChannelDetailViewModel.h"
#include "core/viewmodels/services/StoredRelatedFilms.h"
#include "platform/async/FireAndForget.h"
#include "platform/mvvm/ResultCompletionSource.h"

#include <filesystem>
#include <map>
#include <thread>

namespace tavlo::viewmodels {
namespace {

// Records the transfers the screen starts and cancels; the folder is a test folder.
class RecordingFilmTransfers : public IFilmTransfers {
public:
    struct Start {
        std::string Address, Folder, FileName;
        std::shared_ptr<models::TransferReceiver> Receiver;
    };
    std::string Folder;
    std::vector<Start> Starts;
    std::vector<std::string> Cancels;

    async::Task<std::string> GetDownloadFolderAsync() override { co_return Folder; }
    // Completes at once and moves no data, so a started download keeps its initial state and no
    // file appears. The receiver is kept so that a test can report progress through it.
    async::Task<void> StartAsync(std::string address, std::string folder, std::string fileName,
                                 std::shared_ptr<models::TransferReceiver> receiver) override
    {
        Starts.push_back(
            {std::move(address), std::move(folder), std::move(fileName), std::move(receiver)});
        co_return;
    }
    bool Cancel(std::string address) override
    {
        Cancels.push_back(std::move(address));
        return true;
    }
};

class FixedSuffix : public IFileSuffixProvider {
public:
    std::string GetFileSuffix(std::string) override { return ".mp4"; }
};

// Details by key and by title, as stored; the first question is answered only once released,
// every later one at once. Stores by key, answering what it was given.
class GatedDetailSource : public IFilmDetailSource {
public:
    std::map<std::string, ItemDetails> Known;
    std::map<std::string, ItemDetails> ByKey;
    std::vector<std::string> Searched;
    std::vector<ItemDetails> Saved;
    // Gates one question in the lifetime of the source. A test that waits for a load in a straight
    // line has to signal it first, because its next statement is not reached while the question is
    // held.
    mvvm::detail::CompletionSignal Release;
    int Asked = 0;

    async::Task<std::optional<ItemDetails>> GetByKeyAsync(std::string keyText,
                                                          async::CancellationToken) override
    {
        // The counter is shared with SearchAsync, so whichever method is asked first is the one
        // that waits. It is raised before the suspension, so a question arriving meanwhile sees 2
        // and passes.
        if (++Asked == 1)
            co_await Release.WaitAsync({});
        const auto found = ByKey.find(keyText);
        if (found == ByKey.end())
            co_return std::nullopt;
        co_return found->second;
    }
    async::Task<std::optional<ItemDetails>> SearchAsync(std::string title,
                                                        std::optional<std::string>,
                                                        std::optional<std::string>,
                                                        async::CancellationToken) override
    {
        if (++Asked == 1)
            co_await Release.WaitAsync({});
        // Recorded only after the gate, so a search still being held does not show up in Searched;
        // Asked is what reveals it.
        Searched.push_back(title);
        const auto found = Known.find(title);
        if (found == Known.end())
            co_return std::nullopt;
        co_return found->second;
    }
    async::Task<ItemDetails> SaveAsync(ItemDetails detail, async::CancellationToken) override
    {
        Saved.push_back(detail);
        // A saved detail answers later questions for its key, so a source reused for several cases
        // must have ByKey cleared in between.
        ByKey[detail.Key.value_or("")] = detail;
        co_return detail;
    }
};

class RecordingProgressSink : public IDownloadProgressSink {
public:
    std::vector<std::pair<models::DownloadModel, std::int32_t>> Updates;
    async::Task<void> UpdateAsync(models::DownloadModel download, std::int32_t percent,
                                  async::CancellationToken) override
    {
        Updates.emplace_back(std::move(download), percent);
        co_return;
    }
};

class VodChannelDetailViewModelTest : public testing::ContentScreenTest {
protected:
    VodChannelDetailViewModelTest()
    {
        filmTransfers_->Folder = (filmFolder_.Path() / "Downloads").string();
        auto logs = loggers_;
        // The factory has to be registered before BuildProvider. It reads navigation through the
        // fixture when a poster is resolved, not at registration, while the logger factory is
        // captured by value.
        services.AddFactory<VodChannelDetailPosterViewModel>(
            di::Lifetime::Transient, [this, logs](di::ServiceProvider&) {
                return std::make_shared<VodChannelDetailPosterViewModel>(logs, navigation);
            });
        BuildProvider();
        AddPlaylist();
    }

    std::shared_ptr<ProgressItemViewModel> Film(const std::string& name)
    {
        auto item = provider->Resolve<ProgressItemViewModel>();
        // Each call wraps its own ChannelModel, so a test can change the model of one row without
        // touching another row made from the same name.
        item->SetModel(std::make_shared<models::ChannelModel>(Entry(name)));
        return item;
    }

    std::shared_ptr<VodChannelDetailViewModel> Open(std::shared_ptr<ProgressItemViewModel> film)
    {
        VodChannelDetailViewModel::Services filmServices;
        filmServices.Channels = std::make_shared<ChannelModelStore>(channels);
        filmServices.Downloads = downloadLookup;
        filmServices.DownloadSaver = storedDownloads;
        filmServices.Transfers = filmTransfers_;
        filmServices.Suffixes = std::make_shared<FixedSuffix>();
        filmServices.Opener = opener;
        filmServices.Details = filmDetails_;
        filmServices.ProgressSink = filmProgress_;
        filmServices.Related = std::make_shared<StoredRelatedFilms>(owners, query);
        // Rows are built on demand from the fixture's provider. The callback holds a pointer to
        // the fixture, so it must not be called after the test has ended.
        filmServices.MakeRow = [this](models::ChannelModel model) {
            return ContentRows::RowFor(*provider, std::move(model));
        };
        auto vm = std::make_shared<VodChannelDetailViewModel>(loggers_, navigation,
                                                              std::move(filmServices));
        // The film is set before the view model is handed out. Loading is left to the tests, which
        // call InitializeAsync or ReloadAsync themselves.
        vm->Prepare(std::move(film));
        return vm;
    }

    models::DownloadModel StoreDownload(const models::ChannelModel& film, std::int32_t state,
                                        std::string path)
    {
        // Stores a download as if an earlier session had left it, under the same key the view
        // model derives, so lookups by film find it. The film must have an Id. The saved model is
        // returned because tests compare its Id and save it again.
        models::DownloadModel download;
        models::DownloadKey(download) = ProgressItemViewModel::DownloadKeyFor(*film.Id);
        models::FilePath(download) = std::move(path);
        models::SourceAddress(download) = models::StreamAddress(film);
        download.State = state;
        return Wait(storedDownloads->SaveAsync(download, {}, true));
    }

    tavlo::testing::TempDir filmFolder_;
    std::shared_ptr<RecordingFilmTransfers> filmTransfers_ =
        std::make_shared<RecordingFilmTransfers>();
    std::shared_ptr<GatedDetailSource> filmDetails_ = std::make_shared<GatedDetailSource>();
    std::shared_ptr<RecordingProgressSink> filmProgress_ =
        std::make_shared<RecordingProgressSink>();
};

TEST_F(VodChannelDetailViewModelTest, ShowsTheFilmItWasOpenedWith)
{
    auto film = Film("Harbour Lights");
    auto vm = Open(film);
    EXPECT_EQ(vm->Item(), film);
    ASSERT_EQ(vm->Items()->Count(), 1u);
    EXPECT_EQ(vm->Items()->At(0), film);
    // No download has been stored for this film, so the state is absent, which is different from
    // state 0.
    EXPECT_FALSE(vm->DownloadState());
    EXPECT_FALSE(vm->IsMarked());
}

TEST_F(VodChannelDetailViewModelTest, DownloadsIntoOneSafeFileOfTheDownloadFolder)
{
    // Titles come from the playlist and the catalogue; none may lead out of the folder.
    struct Case {
        std::string title;
    };
    for (const auto& c : {Case{"Harbour Lights"}, Case{"../../.ssh/authorized_keys"},
                          Case{"/etc/cron.d/job"}, Case{".."}, Case{"Part 1/2: The Return"}}) {
        SCOPED_TRACE(c.title);
        const auto name = VodChannelDetailViewModel::DownloadFileName(c.title, ".mp4");
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(name.find('/'), std::string::npos);
        // Needs its own check: the file name part of \"..\" is \"..\" again, so the comparison
        // with filename() below would let it pass. That comparison catches names with a directory
        // part, as \"../x\" would come back as \"x\".
        EXPECT_NE(name, "..");
        EXPECT_EQ(std::filesystem::path(name).filename().string(), name);
    }

    auto film = Film("Harbour Lights");
    // A title in the detail takes precedence over the playlist name, so this download is named
    // from \"../../outside\" and not from \"Harbour Lights\".
    ItemDetails hostile;
    hostile.Title = "../../outside";
    film->SetDetails(std::make_shared<ItemDetails>(hostile));
    auto vm = Open(film);
    Wait(vm->DownloadAsync({}));

    ASSERT_EQ(filmTransfers_->Starts.size(), 1u);
    const auto& start = filmTransfers_->Starts[0];
    EXPECT_EQ(start.Address, "http://streams.test/movie/harbour.mp4");
    EXPECT_EQ(start.Folder, filmTransfers_->Folder);
    ASSERT_TRUE(film->Item());
    const std::filesystem::path stored = models::FilePath(*film->Item()).value_or("");
    // The parent must equal the download folder literally. A path that climbed out, such as
    // Downloads/../../outside, would have Downloads/../.. as its parent and fail here.
    EXPECT_EQ(stored.parent_path().string(), filmTransfers_->Folder);
    EXPECT_EQ(stored.filename().string(), start.FileName);
    EXPECT_EQ(models::DownloadKey(*film->Item()),
              ProgressItemViewModel::DownloadKeyFor(*film->Model()->Id));
    EXPECT_EQ(vm->DownloadState(), 0);

    // The download is stored: the lookup of the lists finds it under the film's key.
    auto found = Wait(downloadLookup->GetByKeyAsync(
        ProgressItemViewModel::DownloadKeyFor(*film->Model()->Id), {}));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Id, film->Item()->Id);
}

TEST_F(VodChannelDetailViewModelTest, TheProgressRelayHandsOnTheStoredDownload)
{
    auto film = Film("Night Train");
    auto vm = Open(film);
    Wait(vm->DownloadAsync({}));
    ASSERT_EQ(filmTransfers_->Starts.size(), 1u);
    // The view model passes its receiver through the general interface; the cast gives access to
    // the Id that ties the relay to the stored download.
    auto record = std::dynamic_pointer_cast<models::ProgressEventSourceRecord>(
        filmTransfers_->Starts[0].Receiver);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Id, film->Item()->Id);

    // Reported on the transfer's thread, relayed from the main one.
    std::thread([record] { record->ReportProgress({42.0, 420, 1000}); }).join();
    ASSERT_TRUE(testing::PumpUntil([&] { return !filmProgress_->Updates.empty(); }));
    const auto& [download, percent] = filmProgress_->Updates[0];
    EXPECT_EQ(percent, 42);
    EXPECT_TRUE(download.Id);
    EXPECT_EQ(download.Id, film->Item()->Id);
    EXPECT_EQ(models::SourceAddress(download), "http://streams.test/movie/night.mp4");
}

TEST_F(VodChannelDetailViewModelTest, ADownloadActsByTheStateOfTheStoredOne)
{
    struct Case {
        std::int32_t state;
        bool restarts;
    };
    // States 0, 2 and 3 leave the download alone, while 4 and 5 start it again. State 3 is the
    // finished one, whose file PlayAsync opens.
    for (const auto& c :
         {Case{0, false}, Case{2, false}, Case{3, false}, Case{4, true}, Case{5, true}}) {
        SCOPED_TRACE(c.state);
        // The same recorder serves all five cases, so a start left over from state 4 would be
        // counted again for state 5.
        filmTransfers_->Starts.clear();
        auto film = Film("Harbour Lights");
        auto stored = StoreDownload(*film->Model(), c.state, "/old/harbour.mp4");
        // The row gets the saved model, Id included; without it the check for a restart under the
        // same record would have nothing to compare.
        film->SetItem(std::make_shared<models::DownloadModel>(stored));
        auto vm = Open(film);
        Wait(vm->DownloadAsync({}));
        EXPECT_EQ(filmTransfers_->Starts.size(), c.restarts ? 1u : 0u);
        if (c.restarts) {
            // Restarted under the same record, with the path recomputed.
            EXPECT_EQ(film->Item()->Id, stored.Id);
            EXPECT_EQ(film->Item()->State, 0);
            EXPECT_NE(models::FilePath(*film->Item()), "/old/harbour.mp4");
        }
    }

    auto film = Film("Harbour Lights");
    // A state the view model does not know is refused with an exception instead of being taken for
    // either group above.
    auto odd = StoreDownload(*film->Model(), 9, "/x");
    film->SetItem(std::make_shared<models::DownloadModel>(odd));
    auto vm = Open(film);
    EXPECT_THROW(Wait(vm->DownloadAsync({})), std::out_of_range);
}

TEST_F(VodChannelDetailViewModelTest, PlaysTheFinishedDownloadElseTheStream)
{
    auto film = Film("Harbour Lights");
    auto vm = Open(film);
    Wait(vm->PlayAsync({}));
    ASSERT_EQ(opener->Requests.size(), 1u);
    EXPECT_EQ(opener->Requests[0].Address, "http://streams.test/movie/harbour.mp4");
    // The detail plays: the request must not open the detail again.
    EXPECT_EQ(opener->Requests[0].Purpose, OpenPurpose::Play);

    // The download is only put in the store, not on the row, so the view model has to look it up
    // when playing. In state 2 the file is not finished and the stream is still chosen.
    auto stored = StoreDownload(*film->Model(), 2, "/films/harbour.mp4");
    Wait(vm->PlayAsync({}));
    EXPECT_EQ(opener->Requests.back().Address, "http://streams.test/movie/harbour.mp4");

    // Saving the returned model again updates the same record, moving it from 2 to 3. The same
    // view model then switches to the file, so the choice is made anew on each PlayAsync.
    stored.State = 3;
    Wait(storedDownloads->SaveAsync(stored, {}, true));
    Wait(vm->PlayAsync({}));
    ASSERT_EQ(opener->Requests.size(), 3u);
    EXPECT_EQ(opener->Requests.back().Address, "/films/harbour.mp4");
    // Only the address changes to the local file; the request still carries the film's own model.
    EXPECT_EQ(models::Name(*opener->Requests.back().Model), "Harbour Lights");

    // Without an address there is nothing to play.
    auto silent = Film("Night Train");
    // Clears the address on this row's model alone. The request count staying at 3 shows that
    // PlayAsync returns without asking the opener.
    models::StreamAddress(*silent->Model()).reset();
    Wait(Open(silent)->PlayAsync({}));
    EXPECT_EQ(opener->Requests.size(), 3u);
}

TEST_F(VodChannelDetailViewModelTest, TheDetailLandsOnTheFilmItWasLoadedFor)
{
    filmDetails_->Known["Harbour Lights"].Title = "Harbour Lights (1951)";
    filmDetails_->Known["Harbour Lights"].Description = "A lighthouse keeper's last winter.";
    auto first = Film("Harbour Lights");
    auto second = Film("Night Train");
    auto vm = Open(first);

    bool firstDone = false;
    // A coroutine lambda reaches its captures through the closure object, so it is kept in a named
    // local that outlives the suspended task. Called on a temporary, it would resume with its
    // captures gone.
    auto reload = [&]() -> async::Task<void> {
        co_await vm->ReloadAsync();
        firstDone = true;
    };
    async::FireAndForget(reload());
    // Waits until the first question is really held; moving on earlier could let the second film's
    // question take the gate instead.
    ASSERT_TRUE(testing::PumpUntil([&] { return filmDetails_->Asked == 1; }));
    EXPECT_TRUE(vm->IsLoading());
    // The user moves on to another film while the catalogue still answers for the first.
    Wait(vm->ShowItemAsync(second));
    EXPECT_EQ(vm->Item(), second);

    filmDetails_->Release.Signal();
    ASSERT_TRUE(testing::PumpUntil([&] { return firstDone; }));
    ASSERT_TRUE(first->Details());
    EXPECT_EQ(first->Details()->Description, "A lighthouse keeper's last winter.");
    // Passes both when the second film has no detail and when it has one without a description;
    // what must not appear is the first film's text.
    EXPECT_FALSE(second->Details() && second->Details()->Description);
    EXPECT_EQ(vm->Item(), second);
    EXPECT_FALSE(vm->IsLoading());
}

TEST_F(VodChannelDetailViewModelTest, TheDetailIsFoundByKeyElseByTitleAndStoredUnderTheKey)
{
    struct DetailCase {
        const char* name;
        std::optional<ItemDetails> byKey;
        std::optional<ItemDetails> byTitle;
        std::vector<std::string> searched;
        std::optional<std::string> description;
    };
    // Key is left unset here, so a key found on a saved detail further down was put there by the
    // view model.
    const auto detail = [](const char* title, const char* description) {
        ItemDetails d;
        d.Title = title;
        d.Description = description;
        return d;
    };
    // The order is key first, then title. In the first case the stored detail settles it and
    // nothing is searched. In the second an entry under the key does not end the matter: the title
    // is searched as well and \"Found.\" wins over \"Untitled.\".
    const DetailCase cases[] = {
        {"StoredUnderTheKey", detail("Harbour Lights", "Kept."), std::nullopt, {}, "Kept."},
        {"StoredWithoutTitle",
         detail("", "Untitled."),
         detail("Harbour Lights", "Found."),
         {"Harbour Lights"},
         "Found."},
        {"FoundByTitle",
         std::nullopt,
         detail("Harbour Lights", "Found."),
         {"Harbour Lights"},
         "Found."},
        {"NowhereFound", std::nullopt, std::nullopt, {"Harbour Lights"}, std::nullopt},
    };
    filmDetails_->Release.Signal();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto film = Film("Harbour Lights");
        const auto key = ProgressItemViewModel::DownloadKeyFor(*film->Model()->Id);
        // The source is shared by all cases and keeps what was saved. Without clearing, the detail
        // saved in the second case would answer the third by key, and the expected title search
        // would not happen.
        filmDetails_->ByKey.clear();
        filmDetails_->Known.clear();
        filmDetails_->Searched.clear();
        filmDetails_->Saved.clear();
        if (c.byKey)
            filmDetails_->ByKey[key] = *c.byKey;
        if (c.byTitle)
            filmDetails_->Known["Harbour Lights"] = *c.byTitle;

        auto vm = Open(film);
        Wait(vm->ReloadAsync());
        EXPECT_EQ(filmDetails_->Searched, c.searched);
        // With no answer from either question, nothing may be written and the row stays without a
        // detail, so a later load can ask again.
        if (!c.description) {
            EXPECT_TRUE(filmDetails_->Saved.empty());
            EXPECT_FALSE(film->Details());
            continue;
        }
        // Exactly one save is expected even when the detail was already stored under the key, so
        // the first case writes it back once too.
        ASSERT_EQ(filmDetails_->Saved.size(), 1u);
        EXPECT_EQ(filmDetails_->Saved[0].Key, key);
        ASSERT_TRUE(film->Details());
        EXPECT_EQ(film->Details()->Description, c.description);
    }
}

TEST_F(VodChannelDetailViewModelTest, TheRelatedFilmsAreTheOtherFilmsOfItsGroup)
{
    // Signalled before the view model exists, so that waiting for InitializeAsync cannot stall on
    // the gate.
    filmDetails_->Release.Signal();
    auto vm = Open(Film("Harbour Lights"));
    Wait(vm->InitializeAsync());
    std::vector<std::string> related;
    for (const auto& row : *vm->RelatedItems())
        related.push_back(models::Name(*row->Model()).value_or(""));
    // The comparison covers the whole list, so it also shows that the film does not appear among
    // its own related films.
    EXPECT_EQ(related, std::vector<std::string>{"Night Train"});

    // A related film shown in place lists its own neighbours.
    Wait(vm->ShowRelatedItemCommand()->ExecuteAsync(vm->RelatedItems()->At(0)));
    EXPECT_EQ(models::Name(*vm->Item()->Model()), "Night Train");
    ASSERT_EQ(vm->RelatedItems()->Count(), 1u);
    EXPECT_EQ(models::Name(*vm->RelatedItems()->At(0)->Model()), "Harbour Lights");
}

TEST_F(VodChannelDetailViewModelTest, TheTitleAndYearComeFromTheDetailElseFromThePlaylistName)
{
    auto film = Film("Night Train");
    auto vm = Open(film);
    // Renamed after the view model was opened: the title and year are worked out from the current
    // model when asked, so no reload is needed.
    models::Name(*film->Model()) = "Night Train (1962)";
    EXPECT_EQ(vm->Title(), "Night Train");
    EXPECT_EQ(vm->YearText(), "1962");

    ItemDetails stored;
    stored.Title = "The Night Train";
    stored.Year = 1963;
    film->SetDetails(std::make_shared<ItemDetails>(stored));
    EXPECT_EQ(vm->Title(), "The Night Train");
    EXPECT_EQ(vm->YearText(), "1963");

    // A year is split off only when it is plausible, stands in parentheses at the end and has a
    // title before it; blanks around it are dropped. So \"Northern Lights  (2024)  \" gives
    // \"Northern Lights\" and 2024, while \"Blade (1234)\", \"(2024)\" and \"Room (20x4)\" stay
    // whole without a year.
    const std::pair<const char*, FilmTitleYear> names[] = {
        {"Northern Lights (2024)", {"Northern Lights", 2024}},
        {"Northern Lights  (2024)  ", {"Northern Lights", 2024}},
        {"Blade (1234)", {"Blade (1234)", std::nullopt}},
        {"(2024)", {"(2024)", std::nullopt}},
        {"Room (20x4)", {"Room (20x4)", std::nullopt}},
        {"Plain", {"Plain", std::nullopt}},
        {"", {"", std::nullopt}},
    };
    for (const auto& [name, expected] : names) {
        const auto split = FilmTitleYear::Split(name);
        EXPECT_EQ(split.Title, expected.Title) << name;
        EXPECT_EQ(split.Year, expected.Year) << name;
    }
}

TEST_F(VodChannelDetailViewModelTest, MarkingIsStoredAndShown)
{
    auto film = Film("Night Train");
    auto vm = Open(film);
    std::vector<std::string> changes;
    // The handler writes into changes by reference, so the list is declared first and outlives the
    // subscription.
    auto subscription =
        vm->PropertyChanged().Subscribe([&](const std::string& name) { changes.push_back(name); });

    Wait(vm->ToggleMarkAsync({}));
    EXPECT_TRUE(vm->IsMarked());
    // Entry is read afresh here, since the row holds its own copy of the model and could show the
    // mark without it having been stored.
    EXPECT_TRUE(models::IsMarked(Entry("Night Train")));
    EXPECT_NE(std::find(changes.begin(), changes.end(), "IsMarked"), changes.end());

    Wait(vm->ToggleMarkAsync({}));
    EXPECT_FALSE(vm->IsMarked());
    EXPECT_FALSE(models::IsMarked(Entry("Night Train")));
}

TEST_F(VodChannelDetailViewModelTest, LinksCancellingAndThePoster)
{
    auto film = Film("Harbour Lights");
    auto vm = Open(film);
    std::vector<std::string> links;
    auto subscription =
        vm->LinkRequested.Subscribe([&](const std::string& l) { links.push_back(l); });

    // Without a detail there is no link, and the command raises no event instead of passing on an
    // empty one.
    vm->RequestLinkCommand()->Execute();
    EXPECT_TRUE(links.empty());
    ItemDetails withLink;
    withLink.Links = {"https://trailers.test/harbour"};
    film->SetDetails(std::make_shared<ItemDetails>(withLink));
    vm->RequestLinkCommand()->Execute();
    EXPECT_EQ(links, std::vector<std::string>{"https://trailers.test/harbour"});

    // No transfer was started in this test; the command passes the film's stream address on
    // regardless, the same address a download is started with.
    vm->CancelTransferCommand()->Execute();
    EXPECT_EQ(filmTransfers_->Cancels,
              std::vector<std::string>{"http://streams.test/movie/harbour.mp4"});

    Wait(vm->ShowPosterCommand()->ExecuteAsync());
    auto poster = presenter->LastShown<VodChannelDetailPosterViewModel>();
    ASSERT_TRUE(poster);
    // Compares the shared pointers, so the poster has to show the very row of the detail and not a
    // copy of it.
    EXPECT_EQ(poster->Item(), film);
}

} // namespace
} // namespace tavlo::viewmodels
