/*
 * Drives the lists that show what a refresh message names, from the message through the stored
 * entries to the rows, and then through opening, marking and the options sheet. NewList builds a
 * list on the fixture's shared services, and EveryEntry makes a message with the ids of all stored
 * entries. The list itself has to pick those of its kind and playlist. Tests add the playlist
 * first, since the messages take their ids from the database.
 */
#include "core/viewmodels/content/ContentViewModelC.h"
#include "ContentTestFixture.h"
#include "core/viewmodels/sections/EpisodesViewModel.h"

#include "testing/Waiting.h"

#include <gtest/gtest.h>

namespace tavlo::viewmodels {
namespace {

using Dialog = mvvm::RecordingDialogService::Kind;

// How many items are locked; the test sets it.
class LockedCount : public IMemberListSource {
public:
    // Read at each call, so a test can change it between two reloads of the same list.
    std::size_t Count = 0;
    async::Task<std::size_t> CountAsync(async::CancellationToken) override { co_return Count; }
};

// The lists a refresh message fills (family C), over the playlist the real coordinator added
// from a loopback server.
class ContentViewModelCTest : public testing::ContentScreenTest {
protected:
    ContentViewModelCTest()
    {
        // The episodes a series opens: only their navigation is looked at here.
        services.AddFactory<EpisodesViewModel>(
            di::Lifetime::Transient, [this](di::ServiceProvider& p) {
                // One record service over the channel data fills both record parameters of the
                // screen below. The factory holds the fixture by pointer and reads navigation when
                // it runs, after BuildProvider has set it; a copy taken in the constructor would
                // be null.
                auto records = std::make_shared<DataRecordService<ChannelService>>(channels);
                return std::make_shared<EpisodesViewModel>(
                    loggers_, navigation, nullptr, nullptr, scheduler, storedDownloads,
                    storedDownloads, records, opener, records, dialogs_, texts, gate, actions,
                    query, p);
            });
    }

    // Builds any of the three kinds with the same arguments and returns it initialised, ready for
    // a reload.
    template <typename TList> std::shared_ptr<TList> NewList()
    {
        // The provider is built for the first list alone. Further lists of the test share it and
        // its navigation, so factories have to be registered before the first call.
        if (!provider)
            BuildProvider();
        auto records = std::make_shared<DataRecordService<ChannelService>>(channels);
        ContentViewModelC::Services lists{entries_, channels,       readiness, membership,
                                          locked,   downloadLookup, nullptr};
        auto vm = std::make_shared<TList>(loggers_, navigation, nullptr, nullptr, scheduler,
                                          storedDownloads, storedDownloads, records, opener,
                                          records, dialogs_, texts, messages_, gate, actions,
                                          std::move(lists), *provider);
        // Waited for before the list is handed out, so that no test reloads a list that is still
        // starting.
        Wait(vm->InitializeAsync());
        return vm;
    }

    // A message naming every entry of the playlist, for the lists of `contentType`.
    ListRefreshMessage EveryEntry(const models::ServiceRecordK& playlist, std::int32_t contentType)
    {
        // Ids of all kinds go in, live, films and series alike, so a list that shows the right
        // rows must have filtered them itself.
        std::vector<base::Guid> keys;
        for (const auto& entry : Wait(entries_->GetAllAsync()))
            keys.push_back(*entry.Id);
        // The playlist's id goes along as the message's scope, and entries outside it are not
        // shown.
        return ListRefreshMessage(this, std::move(keys), playlist.Id, contentType);
    }

    // Shared by all lists of one test, so a count set here also holds for lists made later.
    std::shared_ptr<LockedCount> locked = std::make_shared<LockedCount>();
};

TEST_F(ContentViewModelCTest, EachKindShowsTheEntriesOfItsKindThatAMessageOfItsTypeNames)
{
    const auto playlist = AddPlaylist();
    struct Case {
        const char* name;
        // A function and not a list, so that each list is made inside the loop, one case at a
        // time.
        std::function<std::shared_ptr<ContentViewModelC>()> list;
        std::int32_t contentType;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"live",
         [&] { return NewList<KindZeroViewModelC>(); },
         ListRefreshMessage::kLiveList,
         {"News One", "News Two"}},
        {"films",
         [&] { return NewList<KindOneViewModelC>(); },
         ListRefreshMessage::kFilmList,
         {"Harbour Lights", "Night Train"}},
        {"series",
         [&] { return NewList<KindTwoViewModelC>(); },
         ListRefreshMessage::kSeriesList,
         {"Mystery Show"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = c.list();
        // A new list shows nothing until a message arrives, although the entries are already
        // stored.
        EXPECT_TRUE(list->Items().Empty());
        // Messages of the other types change nothing.
        for (const auto other : {ListRefreshMessage::kLiveList, ListRefreshMessage::kFilmList,
                                 ListRefreshMessage::kSeriesList})
            if (other != c.contentType)
                Wait(list->ReloadItemsAsync(EveryEntry(playlist, other), {}));
        EXPECT_TRUE(list->Items().Empty());
        Wait(list->ReloadItemsAsync(EveryEntry(playlist, c.contentType), {}));
        // The names come in playlist order, and the message named all five entries, so two live
        // rows mean three were left out.
        EXPECT_EQ(Names(*list), c.names);
        EXPECT_TRUE(list->HasItems());
        // A message naming nothing empties the list.
        Wait(list->ReloadItemsAsync(ListRefreshMessage(this, {}, playlist.Id, c.contentType), {}));
        EXPECT_FALSE(list->HasItems());
    }
}

TEST_F(ContentViewModelCTest, AMessageOnTheMessengerReloadsOnTheMainThreadAndKeepsItsScope)
{
    const auto playlist = AddPlaylist();
    auto list = NewList<KindZeroViewModelC>();
    // Publishing gives nothing to wait for, unlike the direct reloads in the other tests, so the
    // main thread is pumped until both live rows are in.
    messages_->Publish(EveryEntry(playlist, ListRefreshMessage::kLiveList));
    ASSERT_TRUE(tavlo::testing::PumpMainUntil([&] { return list->Items().Count() == 2; }));
    // Entries of another playlist than the message's are left out.
    auto other = EveryEntry(playlist, ListRefreshMessage::kLiveList);
    // The keys are those that just gave two rows and only the playlist id is new, so the empty
    // list is due to the id alone.
    Wait(list->ReloadItemsAsync(
        ListRefreshMessage(this, other.Keys(), base::Guid::NewGuid(), other.ContentType()), {}));
    EXPECT_TRUE(list->Items().Empty());
}

TEST_F(ContentViewModelCTest, WhileItemsAreLockedAReloadAsksFirstAndANoKeepsTheRows)
{
    const auto playlist = AddPlaylist();
    auto list = NewList<KindOneViewModelC>();
    Wait(list->ReloadItemsAsync(EveryEntry(playlist, ListRefreshMessage::kFilmList), {}));
    ASSERT_EQ(list->Items().Count(), 2u);
    // The first reload ran with a count of 0 and did not ask. From here on one item is locked, and
    // the gate answers no.
    locked->Count = 1;
    gate->Second = false;
    // Names no entries, so it would empty the list if it went through. Rows that are still there
    // prove the refusal held.
    Wait(list->ReloadItemsAsync(
        ListRefreshMessage(this, {}, playlist.Id, ListRefreshMessage::kFilmList), {}));
    EXPECT_EQ(list->Items().Count(), 2u);
    EXPECT_EQ(gate->SecondAsked, 1);
    // The refused reload leaves exactly one alert.
    ASSERT_EQ(dialogs_->CallsOf(Dialog::Alert).size(), 1u);
    // The same message again, with the gate now answering yes, empties the list. That makes two
    // questions in all.
    gate->Second = true;
    Wait(list->ReloadItemsAsync(
        ListRefreshMessage(this, {}, playlist.Id, ListRefreshMessage::kFilmList), {}));
    EXPECT_TRUE(list->Items().Empty());
    // The series list never asks.
    auto series = NewList<KindTwoViewModelC>();
    // The locked count is still 1 here, and the number of questions stays at 2.
    Wait(series->ReloadItemsAsync(EveryEntry(playlist, ListRefreshMessage::kSeriesList), {}));
    EXPECT_EQ(gate->SecondAsked, 2);
    EXPECT_EQ(series->Items().Count(), 1u);
}

TEST_F(ContentViewModelCTest, RowsOpenMarkAndUnmark)
{
    const auto playlist = AddPlaylist();
    auto live = NewList<KindZeroViewModelC>();
    Wait(live->ReloadItemsAsync(EveryEntry(playlist, ListRefreshMessage::kLiveList), {}));
    // The second live row is News Two, which sets it apart from the row a mistaken index of 0
    // would open.
    auto row = live->Items()[1];
    Wait(live->ItemSelectedCommand()->ExecuteAsync(row));
    ASSERT_EQ(opener->Requests.size(), 1u);
    EXPECT_EQ(opener->Requests[0].Address, "http://streams.test/news2");

    // Marking has to reach both the row's model in memory and the stored entry, so both are
    // checked, and again after unmarking.
    Wait(live->MarkItemAsync(row));
    EXPECT_TRUE(models::IsMarked(*row->Model()));
    EXPECT_TRUE(models::IsMarked(Entry("News Two")));
    Wait(live->UnmarkItemAsync(row));
    EXPECT_FALSE(models::IsMarked(*row->Model()));
    EXPECT_FALSE(models::IsMarked(Entry("News Two")));

    // A series opens its episodes.
    auto series = NewList<KindTwoViewModelC>();
    Wait(series->ReloadItemsAsync(EveryEntry(playlist, ListRefreshMessage::kSeriesList), {}));
    Wait(series->ItemSelectedCommand()->ExecuteAsync(series->Items()[0]));
    // Still the one request from the live row, so the series went to navigation and not to the
    // opener.
    EXPECT_EQ(opener->Requests.size(), 1u);
    ASSERT_FALSE(presenter->ShowRequests().empty());
    EXPECT_EQ(presenter->ShowRequests().back().ViewModelType,
              std::type_index(typeid(EpisodesViewModel)));
    // The episodes are those of the series' name in its playlist.
    const auto parameter =
        std::any_cast<std::optional<ScreenParameter>>(presenter->ShowRequests().back().Parameter);
    ASSERT_TRUE(parameter);
    EXPECT_EQ(parameter->Title, "Mystery Show");
    EXPECT_EQ(parameter->ParentId, playlist.Id);
    // The episodes load on their own; the test ends once they are in, so that nothing of theirs
    // runs after this fixture's container is gone.
    auto episodes =
        std::dynamic_pointer_cast<EpisodesViewModel>(presenter->ShowRequests().back().Instance);
    ASSERT_TRUE(episodes);
    // One episode is enough to show that the load has come through.
    EXPECT_TRUE(testing::PumpUntil([&] { return episodes->Items().Count() > 0; }));
}

TEST_F(ContentViewModelCTest, TheOptionsSheetFollowsTheKindAndTheRowsState)
{
    const auto playlist = AddPlaylist();
    struct Case {
        const char* name;
        std::function<std::shared_ptr<ContentViewModelC>()> list;
        std::int32_t contentType;
        bool marked;
        std::int32_t readiness;
        std::vector<std::string> options;
    };
    // Live rows offer SheetOption4 when unmarked and SheetOption5 when marked. OptionWhenAbsent
    // appears for live and films at readiness 1, is gone for live at 2, and is not offered for
    // series even at 1.
    const Case cases[] = {
        {"live, ready",
         [&] { return NewList<KindZeroViewModelC>(); },
         ListRefreshMessage::kLiveList,
         false,
         1,
         {"SheetOption1", "SheetOption4", "OptionWhenAbsent", "OptionsCancel"}},
        {"live, marked, busy",
         [&] { return NewList<KindZeroViewModelC>(); },
         ListRefreshMessage::kLiveList,
         true,
         2,
         {"SheetOption1", "SheetOption5", "OptionsCancel"}},
        {"films, ready",
         [&] { return NewList<KindOneViewModelC>(); },
         ListRefreshMessage::kFilmList,
         false,
         1,
         {"SheetOption3", "OptionWhenAbsent", "OptionsCancel"}},
        {"series, marked",
         [&] { return NewList<KindTwoViewModelC>(); },
         ListRefreshMessage::kSeriesList,
         true,
         1,
         {"SheetOption5", "SheetOption3", "OptionsCancel"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the sheet is opened, since it decides which options the sheet gets.
        readiness->Value = c.readiness;
        auto list = c.list();
        Wait(list->ReloadItemsAsync(EveryEntry(playlist, c.contentType), {}));
        auto row = list->Items()[0];
        if (c.marked)
            Wait(list->MarkItemAsync(row));
        Wait(list->ItemOptionsCommand()->ExecuteAsync(row));
        // The dialog service keeps the sheets of all cases, and OptionTexts reads the latest,
        // which is the one just opened.
        EXPECT_EQ(OptionTexts(*dialogs_), c.options);
        // Marks are stored in the database that all cases share, so the row is unmarked again
        // before the next case loads its entries.
        Wait(list->UnmarkItemAsync(row));
    }
}

TEST_F(ContentViewModelCTest, ARowWithoutAModelGetsNoSheetAndIsNeitherMarkedNorOpened)
{
    const auto playlist = AddPlaylist();
    for (auto list : std::vector<std::shared_ptr<ContentViewModelC>>{
             NewList<KindZeroViewModelC>(), NewList<KindOneViewModelC>(),
             NewList<KindTwoViewModelC>()}) {
        // The content type comes from the list's own rules, so one loop serves all three kinds.
        Wait(list->ReloadItemsAsync(EveryEntry(playlist, list->ListRules().ContentType), {}));
        auto row = list->Items()[0];
        // The model is taken away after loading, so the row is still in the list but has nothing
        // to open or mark. All three calls must then finish without throwing.
        row->SetModel(nullptr);
        Wait(list->ItemOptionsCommand()->ExecuteAsync(row));
        Wait(list->MarkItemAsync(row));
        Wait(list->ItemSelectedCommand()->ExecuteAsync(row));
    }
    // The recorders are shared by the three lists, so checking them once after the loop covers
    // every kind.
    EXPECT_TRUE(dialogs_->CallsOf(Dialog::OptionsSheet).empty());
    EXPECT_TRUE(opener->Requests.empty());
    EXPECT_TRUE(presenter->ShowRequests().empty());
}

} // namespace
} // namespace tavlo::viewmodels
