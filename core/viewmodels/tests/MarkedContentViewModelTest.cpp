/*
 * Runs the favourites and recents list view models against entries that a playlist load has
 * stored. A test adds the playlist, marks or watches entries by name, and only then builds its
 * lists, because building one also shows it and waits for rows. The lists get their data through
 * the fixture's shared stores, so a change saved by a command reaches a list that is already open,
 * and the tests pump the main loop until it does. What a list opens or asks is read back from the
 * recording opener and dialog service.
 */
#include "core/viewmodels/content/MarkedContentViewModel.h"
#include "ContentTestFixture.h"
#include "core/viewmodels/content/RecentContentViewModel.h"

#include "testing/Waiting.h"

#include <gtest/gtest.h>

namespace tavlo::viewmodels {
namespace {

using Dialog = mvvm::RecordingDialogService::Kind;

// The lists of marked entries (favourites) and of the entries links name (recents), over the
// playlist the real coordinator added from a loopback server.
class MarkedContentViewModelTest : public testing::ContentScreenTest {
protected:
    // Mark at least one entry of the list's kind before calling this, since Show waits for a first
    // row. The provider is built on the first call only, so several lists in one test share the
    // same services.
    template <typename TList> std::shared_ptr<TList> NewMarkedList()
    {
        if (!provider)
            BuildProvider();
        MarkedContentViewModel::Services content{opener, channels, texts, dialogs_};
        auto vm = std::make_shared<TList>(
            loggers_, navigation, std::make_shared<MarkedEntrySource>(query),
            std::make_shared<DataRecordService<ChannelService>>(channels), std::move(content),
            *provider);
        Show(*vm);
        return vm;
    }
    template <typename TList> std::shared_ptr<TList> NewRecentList()
    {
        if (!provider)
            BuildProvider();
        // One StoredEntries object fills two constructor parameters of the recents list.
        auto entries = std::make_shared<StoredEntries>(links_, entries_);
        auto vm = std::make_shared<TList>(
            loggers_, navigation,
            std::make_shared<DataRecordService<data::DataServiceCoordinator>>(linkWriter_), entries,
            entries, dialogs_, texts, opener, *provider);
        Show(*vm);
        return vm;
    }
    // Follows the order a real view uses: created, then appearing, then the rows arrive while the
    // main loop is pumped. It returns void because ASSERT_TRUE can only be used in a function
    // without a return value.
    template <typename TList> void Show(TList& vm)
    {
        vm.ViewCreated();
        vm.ViewAppearing();
        ASSERT_TRUE(tavlo::testing::PumpMainUntil([&] { return vm.HasItems(); }));
    }
    template <typename TList> static std::vector<std::string> Names(const TList& vm)
    {
        std::vector<std::string> names;
        // A row without a model reads "-" and a model without a name reads "", so the two cases
        // stay apart in a failed comparison.
        for (const auto& row : vm.Items())
            names.push_back(row->Model() ? models::Name(*row->Model()).value_or("") : "-");
        return names;
    }
    void Mark(const std::string& name)
    {
        // The flag is set on a local copy of the entry; the save below is what brings it to the
        // lists.
        auto entry = Entry(name);
        models::IsMarked(entry) = true;
        Wait(channels->SaveAsync(entry, {}, true));
    }
    // Watched `name` at `minute` past noon.
    void Watch(const std::string& name, int minute)
    {
        // Only the minute differs between calls, so it alone decides the order of the recents:
        // minute 3 is newer than minute 1.
        const base::DateTime stamp(2026, 3, 10, 12, minute, 0, base::DateTimeKind::Utc);
        Wait(linkWriter_->SaveLinkAndTrimAsync(Entry(name), {}, stamp, 100));
    }
};

// One entry of each kind is marked before any list is built, so each list has two marked entries
// of other kinds to leave out.
TEST_F(MarkedContentViewModelTest, EachFavouritesListShowsTheMarkedEntriesOfItsKind)
{
    AddPlaylist();
    Mark("News Two");
    Mark("Night Train");
    Mark("Mystery Show");
    EXPECT_EQ(Names(*NewMarkedList<KindZeroViewModelD>()), std::vector<std::string>{"News Two"});
    EXPECT_EQ(Names(*NewMarkedList<KindOneViewModelD>()), std::vector<std::string>{"Night Train"});
    EXPECT_EQ(Names(*NewMarkedList<KindTwoViewModelD>()), std::vector<std::string>{"Mystery Show"});
}

TEST_F(MarkedContentViewModelTest, AFavouriteOpensInTheMarkedListOfItsPlaylist)
{
    const auto playlist = AddPlaylist();
    Mark("News Two");
    Mark("Night Train");
    struct Case {
        const char* name;
        std::function<std::shared_ptr<MarkedContentViewModel>()> list;
        const char* address;
    };
    // The lists differ in type, so each case holds a function that returns the common base
    // pointer. The list is built only when its case runs.
    const Case cases[] = {
        {"live", [&] { return NewMarkedList<KindZeroViewModelD>(); }, "http://streams.test/news2"},
        {"films", [&] { return NewMarkedList<KindOneViewModelD>(); },
         "http://streams.test/movie/night.mp4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The opener collects requests across cases; clearing it lets the size of 1 below count
        // this case alone.
        opener->Requests.clear();
        auto list = c.list();
        Wait(list->OpenCommand()->ExecuteAsync(std::any(list->Items()[0])));
        ASSERT_EQ(opener->Requests.size(), 1u);
        EXPECT_EQ(opener->Requests[0].Address, c.address);
        // The expected parameter has no first value, then the playlist's key, then 0. The recents
        // test further down expects one without that third argument.
        EXPECT_EQ(std::any_cast<ScreenParameter>(opener->Requests[0].Parameter),
                  ScreenParameter(std::nullopt, playlist.Id, 0));
    }
    // A row without a model opens nothing.
    auto live = NewMarkedList<KindZeroViewModelD>();
    // The last case of the loop left its request behind, which would hide whether the bare row
    // opened something.
    opener->Requests.clear();
    auto bare = provider->Resolve<ProgressItemViewModel>();
    Wait(live->OpenItemAsync(bare, {}));
    EXPECT_TRUE(opener->Requests.empty());
}

TEST_F(MarkedContentViewModelTest, OnlyTheSeriesFavouritesOfferTheMarkingSheet)
{
    AddPlaylist();
    Mark("News Two");
    Mark("Mystery Show");
    auto live = NewMarkedList<KindZeroViewModelD>();
    live->ItemOptionsCommand()->Execute(std::any(live->Items()[0]));
    EXPECT_TRUE(dialogs_->CallsOf(Dialog::OptionsSheet).empty());

    auto series = NewMarkedList<KindTwoViewModelD>();
    // Neither a null row nor a row without a model may bring up the sheet; one check after both
    // calls covers the two.
    series->ItemOptionsCommand()->Execute(std::any(ContentRows::Row{}));
    series->ItemOptionsCommand()->Execute(std::any(provider->Resolve<ProgressItemViewModel>()));
    EXPECT_TRUE(dialogs_->CallsOf(Dialog::OptionsSheet).empty());

    // The answer has to be scripted before the command runs, because the sheet is answered while
    // it is being handled.
    dialogs_->ScriptSheetChoice("SheetOption5");
    series->ItemOptionsCommand()->Execute(std::any(series->Items()[0]));
    EXPECT_EQ(OptionTexts(*dialogs_), (std::vector<std::string>{"SheetOption5", "OptionsCancel"}));
    // Unmarked, the entry leaves the list when the store reports the change.
    ASSERT_TRUE(tavlo::testing::PumpMainUntil([&] { return series->Items().Empty(); }));
    // Looks at the entry itself too, since a row could vanish from the list without the mark being
    // taken off.
    EXPECT_FALSE(models::IsMarked(Entry("Mystery Show")));
}

// The two live entries are watched at minutes 1 and 3 with a film between them, so the live list
// must both skip the film and put News Two before News One.
TEST_F(MarkedContentViewModelTest, EachRecentsListShowsItsKindNewestFirstAndRemovesAfterAYes)
{
    AddPlaylist();
    Watch("News One", 1);
    Watch("Night Train", 2);
    Watch("News Two", 3);
    Watch("Mystery Show", 4);
    auto live = NewRecentList<KindZeroViewModelB>();
    EXPECT_EQ(Names(*live), (std::vector<std::string>{"News Two", "News One"}));
    EXPECT_EQ(Names(*NewRecentList<KindOneViewModelB>()), std::vector<std::string>{"Night Train"});
    EXPECT_EQ(Names(*NewRecentList<KindTwoViewModelB>()), std::vector<std::string>{"Mystery Show"});

    // The no comes first because the yes takes the row away. Both passes act on the newest row,
    // News Two, of the same open list.
    for (const bool answer : {false, true}) {
        SCOPED_TRACE(answer ? "yes" : "no");
        dialogs_->ScriptConfirm(answer);
        Wait(live->RemoveItemCommand()->ExecuteAsync(std::any(live->Items()[0])));
        const std::vector<std::string> expected =
            answer ? std::vector<std::string>{"News One"}
                   : std::vector<std::string>{"News Two", "News One"};
        ASSERT_TRUE(tavlo::testing::PumpMainUntil([&] { return Names(*live) == expected; }));
    }
}

TEST_F(MarkedContentViewModelTest, ARecentOpensInItsPlaylistAndFilmsOfferTheOpenSheet)
{
    const auto playlist = AddPlaylist();
    Watch("News One", 1);
    Watch("Night Train", 2);
    auto live = NewRecentList<KindZeroViewModelB>();
    live->ItemOptionsCommand()->Execute(std::any(live->Items()[0]));
    EXPECT_TRUE(dialogs_->CallsOf(Dialog::OptionsSheet).empty());
    Wait(live->OpenCommand()->ExecuteAsync(std::any(live->Items()[0])));
    ASSERT_EQ(opener->Requests.size(), 1u);
    EXPECT_EQ(opener->Requests[0].Address, "http://streams.test/news1");
    EXPECT_EQ(std::any_cast<ScreenParameter>(opener->Requests[0].Parameter),
              ScreenParameter(std::nullopt, playlist.Id));

    auto films = NewRecentList<KindOneViewModelB>();
    dialogs_->ScriptSheetChoice("SheetOption3");
    films->ItemOptionsCommand()->Execute(std::any(films->Items()[0]));
    EXPECT_EQ(OptionTexts(*dialogs_), (std::vector<std::string>{"SheetOption3", "OptionsCancel"}));
    // Requests were not cleared, so the film's is the second one after the live entry's. Execute
    // does not hand back a task to wait for, hence the pumping.
    ASSERT_TRUE(tavlo::testing::PumpMainUntil([&] { return opener->Requests.size() == 2; }));
    EXPECT_EQ(opener->Requests[1].Address, "http://streams.test/movie/night.mp4");
}

} // namespace
} // namespace tavlo::viewmodels
