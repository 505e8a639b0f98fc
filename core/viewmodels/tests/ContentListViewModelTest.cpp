#include "ContentTestFixture.h"

#include "core/viewmodels/content/KindContentListViewModel.h"
#include "platform/async/FireAndForget.h"

namespace tavlo::viewmodels {
namespace {

using models::ContentKind;

class ContentListViewModelTest : public testing::ContentScreenTest {
protected:
    template <typename TList> std::shared_ptr<TList> NewList(std::optional<ScreenParameter> p)
    {
        // Built by the first list and shared by the later ones of the same test. A test that
        // resolves from the provider itself has to create a list first.
        if (!provider)
            BuildProvider();
        // One object fills two constructor places below, as storedDownloads does, so both uses
        // work on the same records.
        auto records = std::make_shared<DataRecordService<ChannelService>>(channels);
        ContentListViewModel::ContentServices content{query, channels, readiness, membership,
                                                      downloadLookup};
        auto vm =
            std::make_shared<TList>(loggers_, navigation, nullptr, nullptr, scheduler,
                                    storedDownloads, storedDownloads, records, opener, records,
                                    dialogs_, texts, gate, actions, std::move(content), *provider);
        // The parameter has to be in place before initializing, because it decides which entries
        // the first load reads.
        vm->Prepare(std::move(p));
        // Waits for the first load, so callers may index Items() straight away.
        Wait(vm->InitializeAsync());
        return vm;
    }
};

TEST_F(ContentListViewModelTest, EachKindListsItsOwnEntriesOfAGroup)
{
    AddPlaylist();
    auto live = NewList<KindZeroContentListViewModel>(ScreenParameter{GroupKey("News")});
    auto films = NewList<KindOneContentListViewModel>(ScreenParameter{GroupKey("Films")});
    auto shows = NewList<KindTwoContentListViewModel>(ScreenParameter{GroupKey("Shows")});
    // The group exists and has entries, but they are live ones. Group and kind both have to match,
    // so the film list stays empty.
    auto filmsOfNews = NewList<KindOneContentListViewModel>(ScreenParameter{GroupKey("News")});

    EXPECT_EQ(Names(*live), (std::vector<std::string>{"News One", "News Two"}));
    EXPECT_EQ(Names(*films), (std::vector<std::string>{"Harbour Lights", "Night Train"}));
    EXPECT_EQ(Names(*shows), (std::vector<std::string>{"Mystery Show"}));
    EXPECT_TRUE(filmsOfNews->Items().Empty());
}

TEST_F(ContentListViewModelTest, ASectionOfMarkedEntriesListsTheMarkedOnesOfItsKind)
{
    const auto playlist = AddPlaylist();
    // One live entry and one film are marked, so each section below also shows that the other
    // kind's marked entry is kept out.
    Mark("News Two");
    Mark("Night Train");
    struct Case {
        const char* name;
        ScreenParameter parameter;
        std::vector<std::string> live;
    };
    // The parameter holds group key, playlist key and marker in that order. The first two cases
    // give the same row because the test stores a single playlist; they differ only in whether the
    // playlist narrows the search.
    const Case cases[] = {
        {"of the playlist", ScreenParameter{std::nullopt, playlist.Id, 0}, {"News Two"}},
        {"of every playlist", ScreenParameter{std::nullopt, std::nullopt, 0}, {"News Two"}},
        // Any other marker is a plain group for live entries: without a key it lists nothing.
        {"other marker", ScreenParameter{std::nullopt, playlist.Id, 1}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Names(*NewList<KindZeroContentListViewModel>(c.parameter)), c.live);
    }
    // Films and series take every marker as a section of marked entries.
    auto films =
        NewList<KindOneContentListViewModel>(ScreenParameter{std::nullopt, playlist.Id, 1});
    EXPECT_EQ(Names(*films), (std::vector<std::string>{"Night Train"}));
    // No key at all: nothing, and a warning says why.
    auto none = NewList<KindZeroContentListViewModel>(std::nullopt);
    EXPECT_TRUE(none->Items().Empty());
}

TEST_F(ContentListViewModelTest, SearchingListsMatchesAndTheLatestSearchWins)
{
    const auto playlist = AddPlaylist();
    auto live = NewList<KindZeroContentListViewModel>(
        ScreenParameter{GroupKey("News"), playlist.Id, std::nullopt});
    // The search stays inside the group the list was opened on: of its two entries only "News Two"
    // contains the text.
    Wait(live->FilterItemsAsync("Two"));
    EXPECT_EQ(Names(*live), (std::vector<std::string>{"News Two"}));
    // Two searches started together: whichever store answer comes last, the second search's
    // result is what the list shows.
    int finished = 0;
    // The text is taken by value so that it lives in the coroutine while it is suspended. The
    // captures are references held by this lambda, so the lambda, the list and the counter all
    // have to outlive both searches.
    auto search = [&live, &finished](std::string text) -> async::Task<void> {
        co_await live->FilterItemsAsync(std::move(text));
        ++finished;
    };
    async::FireAndForget(search("One"));
    async::FireAndForget(search("Nothing like it"));
    // Waits for both searches, not just the second. An overtaken first search thus has its chance
    // to put "News One" back before the list is checked.
    ASSERT_TRUE(testing::PumpUntil([&] { return finished == 2; }));
    EXPECT_TRUE(live->Items().Empty());
    // Clearing the search lists the group again.
    Wait(live->FilterItemsAsync(std::string()));
    EXPECT_EQ(Names(*live), (std::vector<std::string>{"News One", "News Two"}));
}

TEST_F(ContentListViewModelTest, OpeningHandsTheRowToTheOpenService)
{
    AddPlaylist();
    auto live = NewList<KindZeroContentListViewModel>(ScreenParameter{GroupKey("News")});
    Wait(live->ItemSelectedCommand()->ExecuteAsync(live->Items()[0]));
    ASSERT_EQ(opener->Requests.size(), 1u);
    EXPECT_EQ(opener->Requests[0].Address, "http://streams.test/news1");
    // The parameter travels as std::any, and the cast throws if it holds another type. Its key is
    // that of the group the list was opened on.
    EXPECT_EQ(std::any_cast<ScreenParameter>(opener->Requests[0].Parameter).Id, GroupKey("News"));
}

TEST_F(ContentListViewModelTest, MarkingStoresTheFlagAndUnmarkingInAMarkedSectionDropsTheRow)
{
    const auto playlist = AddPlaylist();
    auto live = NewList<KindZeroContentListViewModel>(ScreenParameter{GroupKey("News")});
    auto row = live->Items()[0];
    Wait(live->MarkItemAsync(row));
    // Two separate checks: the row on screen carries the flag, and so does the record read back
    // from the store.
    EXPECT_TRUE(models::IsMarked(*row->Model()));
    EXPECT_TRUE(models::IsMarked(Entry("News One")));

    auto marked =
        NewList<KindZeroContentListViewModel>(ScreenParameter{std::nullopt, playlist.Id, 0});
    ASSERT_EQ(Names(*marked), std::vector<std::string>{"News One"});
    Wait(marked->UnmarkItemAsync(marked->Items()[0]));
    EXPECT_FALSE(models::IsMarked(Entry("News One")));
    EXPECT_TRUE(marked->Items().Empty());

    // In a plain group the unmarked entry stays (the store's change reloads the list).
    ASSERT_TRUE(testing::PumpUntil([&] { return live->Items().Count() == 2; }));
    // Fetched again, because the reload may have replaced the row objects and the earlier pointer
    // need not be in the list any more.
    row = live->Items()[0];
    Wait(live->UnmarkItemAsync(row));
    EXPECT_FALSE(models::IsMarked(*row->Model()));
    ASSERT_TRUE(testing::PumpUntil([&] { return live->Items().Count() == 2; }));
    EXPECT_EQ(Names(*live), (std::vector<std::string>{"News One", "News Two"}));
}

TEST_F(ContentListViewModelTest, TheSheetOffersTheOptionsOfTheKindAndState)
{
    AddPlaylist();
    struct Case {
        const char* name;
        std::int32_t status;
        bool member;
        bool marked;
        std::vector<std::string> live, films, shows;
    };
    // Status 1 brings the OptionWhen line for live entries and films, and membership picks which
    // of its two forms appears; series show none. The mark turns SheetOption4 into SheetOption5
    // for live entries and series, while films keep SheetOption3 throughout. Status 2 puts one
    // more option in front for live entries and series, and status 0 leaves the shortest sheets.
    const Case cases[] = {
        {"ready",
         1,
         false,
         false,
         {"SheetOption4", "OptionWhenAbsent", "OptionsCancel"},
         {"SheetOption3", "OptionWhenAbsent", "OptionsCancel"},
         {"SheetOption4", "OptionsCancel"}},
        {"ready member marked",
         1,
         true,
         true,
         {"SheetOption5", "OptionWhenPresent", "OptionsCancel"},
         {"SheetOption3", "OptionWhenPresent", "OptionsCancel"},
         {"SheetOption5", "OptionsCancel"}},
        {"busy",
         2,
         false,
         false,
         {"SheetOption1", "SheetOption4", "OptionsCancel"},
         {"SheetOption3", "OptionsCancel"},
         {"SheetOption3", "SheetOption4", "OptionsCancel"}},
        {"stopped",
         0,
         false,
         false,
         {"SheetOption4", "OptionsCancel"},
         {"SheetOption3", "OptionsCancel"},
         {"SheetOption4", "OptionsCancel"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        readiness->Value = c.status;
        membership->Answer = c.member;
        for (const char* name : {"News One", "Harbour Lights", "Mystery Show"}) {
            auto entry = Entry(name);
            // Written in every round, also when false: the "busy" case has to clear the marks that
            // the case before it left in the store.
            models::IsMarked(entry) = c.marked;
            Wait(channels->SaveAsync(entry, {}, true));
        }
        // New lists per case, created after the saves, so their rows are loaded with the mark
        // under test.
        auto live = NewList<KindZeroContentListViewModel>(ScreenParameter{GroupKey("News")});
        auto films = NewList<KindOneContentListViewModel>(ScreenParameter{GroupKey("Films")});
        auto shows = NewList<KindTwoContentListViewModel>(ScreenParameter{GroupKey("Shows")});
        Wait(live->ItemOptionsCommand()->ExecuteAsync(live->Items()[0]));
        EXPECT_EQ(OptionTexts(*dialogs_), c.live);
        Wait(films->ItemOptionsCommand()->ExecuteAsync(films->Items()[0]));
        EXPECT_EQ(OptionTexts(*dialogs_), c.films);
        Wait(shows->ItemOptionsCommand()->ExecuteAsync(shows->Items()[0]));
        EXPECT_EQ(OptionTexts(*dialogs_), c.shows);
    }
}

TEST_F(ContentListViewModelTest, ARunningDownloadIsOfferedForCancellingOnlyWithDownloadsOn)
{
    AddPlaylist();
    auto live = NewList<KindZeroContentListViewModel>(ScreenParameter{GroupKey("News")});
    auto row = live->Items()[0];
    models::DownloadModel download;
    // The download is tied to the entry by a key derived from the entry's id, so the list can find
    // it for this row.
    models::DownloadKey(download) = ProgressItemViewModel::DownloadKeyFor(*row->Model()->Id);
    models::SourceAddress(download) = "http://streams.test/news1";
    download.State = 2;
    Wait(downloadService->SaveAsync(download, {}, true));

    Wait(live->ItemOptionsCommand()->ExecuteAsync(row));
    EXPECT_EQ(OptionTexts(*dialogs_),
              (std::vector<std::string>{"SheetOption4", "SheetOption7", "OptionWhenAbsent",
                                        "OptionsCancel"}));
    // The row had no download given to it by the test; opening the sheet looked it up and attached
    // it.
    ASSERT_TRUE(row->Item());
    EXPECT_EQ(row->Item()->State, 2);

    // The same list and row are used again, so the setting has to be read at each opening.
    // SheetOption7 disappears although the download is still stored.
    downloadSettings->Enabled = false;
    Wait(live->ItemOptionsCommand()->ExecuteAsync(row));
    EXPECT_EQ(OptionTexts(*dialogs_),
              (std::vector<std::string>{"SheetOption4", "OptionWhenAbsent", "OptionsCancel"}));
}

TEST_F(ContentListViewModelTest, ChoosingSheetOptionsRunsTheirActions)
{
    AddPlaylist();
    auto live = NewList<KindZeroContentListViewModel>(ScreenParameter{GroupKey("News")});
    auto row = live->Items()[0];
    // Scripted before the command runs, because the sheet is answered while the command is
    // executing.
    dialogs_->ScriptSheetChoice("SheetOption4");
    Wait(live->ItemOptionsCommand()->ExecuteAsync(row));
    // The chosen action may finish after the command does, so the store is polled instead of being
    // read once.
    ASSERT_TRUE(testing::PumpUntil([&] { return models::IsMarked(Entry("News One")); }));

    dialogs_->ScriptSheetChoice("OptionWhenAbsent");
    Wait(live->ItemOptionsCommand()->ExecuteAsync(row));
    ASSERT_TRUE(testing::PumpUntil([&] { return actions->FirstKeys.size() == 1; }));
    EXPECT_EQ(actions->FirstKeys[0], "http://streams.test/news1");
}

TEST_F(ContentListViewModelTest, ARowWithoutAModelGetsNoSheet)
{
    AddPlaylist();
    auto live = NewList<KindZeroContentListViewModel>(ScreenParameter{GroupKey("News")});
    auto films = NewList<KindOneContentListViewModel>(ScreenParameter{GroupKey("Films")});
    // Comes after the lists because creating them builds the provider. The row is never given a
    // model, which is the state under test.
    auto bare = provider->Resolve<ProgressItemViewModel>();
    Wait(live->ItemOptionsCommand()->ExecuteAsync(bare));
    Wait(films->ItemOptionsCommand()->ExecuteAsync(bare));
    // Marking has no record to save here and must simply return.
    Wait(live->MarkItemAsync(bare));
    EXPECT_TRUE(dialogs_->CallsOf(mvvm::RecordingDialogService::Kind::OptionsSheet).empty());
}

TEST_F(ContentListViewModelTest, RemovingCancelsARunningTransferBeforeTheRecordGoes)
{
    AddPlaylist();
    auto live = NewList<KindZeroContentListViewModel>(ScreenParameter{GroupKey("News")});
    auto row = live->Items()[0];
    auto download = std::make_shared<models::DownloadModel>();
    models::SourceAddress(*download) = "http://streams.test/news1";
    // The transfer is attached to the row directly and is not stored, so the removal has to take
    // its state and address from the row.
    download->State = 1;
    row->SetItem(download);
    std::vector<std::string> order;
    // Runs when the store reports a change and notes whether the scheduler had been told to cancel
    // by then. A removal that came first would leave "removed" at the front.
    auto removed = channels->Changed.Subscribe([&](const void*) {
        order.push_back(scheduler->Cancelled.empty() ? "removed" : "cancelled, removed");
    });

    // A refused confirmation must leave everything alone, including the running transfer.
    dialogs_->ScriptConfirm(false);
    Wait(live->RemoveItemCommand()->ExecuteAsync(row));
    EXPECT_TRUE(scheduler->Cancelled.empty());

    dialogs_->ScriptConfirm(true);
    Wait(live->RemoveItemCommand()->ExecuteAsync(row));
    EXPECT_EQ(scheduler->Cancelled, std::vector<std::string>{"http://streams.test/news1"});
    ASSERT_FALSE(order.empty());
    // Only the first change counts: at that moment the cancellation must already have been
    // recorded.
    EXPECT_EQ(order.front(), "cancelled, removed");
    ASSERT_TRUE(testing::PumpUntil([&] { return live->Items().Count() == 1; }));
    EXPECT_EQ(Names(*live), std::vector<std::string>{"News Two"});
}

} // namespace
} // namespace tavlo::viewmodels
