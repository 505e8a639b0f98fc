/*
 * Runs the list of recent items against real data services on the test database. channels_ and
 * links_ write channels and their entries, the view model reads entries through lookup_ and
 * records through entries_, and removals go through entryStore_, which records them on the way to
 * links_. Saving through links_ also raises the change that makes a shown view model reload. Tests
 * that need this reload go through ViewCreated and ViewAppearing, while the others call LoadAsync
 * directly.
 */
#include "ListFakes.h"
#include "ViewModelTestFixture.h"

#include "core/data/DataServiceCoordinator.h"
#include "core/data/LocalStore10.h"
#include "core/data/LocalStore3.h"
#include "core/viewmodels/items/BaseEntityItemViewModel.h"
#include "core/viewmodels/lists/BaseKindViewModelB.h"
#include "core/models/ChannelModelFields.h"
#include "core/models/CompositeReference.h"

namespace tavlo::viewmodels {
namespace {

using base::DateTime;
using base::DateTimeKind;
using models::ChannelModel;
using models::CompositeReference;
using models::LinkModel;
using testing::PendingAnswer;
using testing::PropertyCounter;
using testing::RunMainUntil;

using ChannelService = data::DataService<data::ChannelEntity, ChannelModel>;

// Leaves out the items named "skip".
class RecentsViewModel : public BaseKindViewModelB<BaseEntityItemViewModel> {
public:
    using BaseKindViewModelB::BaseKindViewModelB;

protected:
    // A null result leaves the record out of the list. The name is checked before the record is
    // moved into the item's model, since it cannot be relied on afterwards.
    async::Task<ItemPtr> CreateItemAsync(ChannelModel record) override
    {
        if (Name(record) == "skip")
            co_return nullptr;
        auto item = std::make_shared<BaseEntityItemViewModel>();
        item->SetModel(std::make_shared<ChannelModel>(std::move(record)));
        co_return item;
    }
};

// Passes on to the stored entries, counting the calls; a queued pending answer holds a fetch.
class CountingLookup : public IEntryLookup {
public:
    explicit CountingLookup(std::shared_ptr<IEntryLookup> inner) : inner_(std::move(inner)) {}
    int AllAsked = 0;
    int FindAsked = 0;
    // Each fetch takes one answer from the front and waits for it; once the queue is empty,
    // fetches go to the stored entries.
    std::deque<std::shared_ptr<PendingAnswer<std::vector<LinkModel>>>> Pending;

    async::Task<std::vector<LinkModel>> GetAllEntriesAsync(std::optional<std::string> filter,
                                                           bool flag) override
    {
        // Counted before the first suspension, so a test can wait for AllAsked to know that a
        // fetch has begun even while its answer is held.
        ++AllAsked;
        if (!Pending.empty()) {
            auto answer = Pending.front();
            // Popped before the wait, so an overlapping fetch cannot take the same answer. With
            // one answer queued, the first load is held and the second reads the store.
            Pending.pop_front();
            auto held = co_await answer->WaitAsync();
            co_return held;
        }
        // The local copy keeps the inner lookup alive across the suspension, even if this object
        // goes away meanwhile.
        auto inner = inner_;
        auto all = co_await inner->GetAllEntriesAsync(std::move(filter), flag);
        co_return all;
    }
    async::Task<std::optional<LinkModel>> FindEntryAsync(ChannelModel model,
                                                         async::CancellationToken token) override
    {
        ++FindAsked;
        auto inner = inner_;
        auto found = co_await inner->FindEntryAsync(std::move(model), std::move(token));
        co_return found;
    }

private:
    std::shared_ptr<IEntryLookup> inner_;
};

class BaseKindViewModelBTest : public testing::ViewModelTest {
protected:
    std::shared_ptr<RecentsViewModel> NewViewModel()
    {
        return std::make_shared<RecentsViewModel>(loggers_, navigation_, entryStore_, lookup_,
                                                  entries_, dialogs_, texts_);
    }
    // Returns what SaveAsync hands back and not the local channel, because callers go on to use
    // the record's Id.
    ChannelModel SaveChannel(std::string name)
    {
        ChannelModel channel;
        Name(channel) = std::move(name);
        // The address is built from the name just set, so the name has to come first.
        StreamAddress(channel) = "http://127.0.0.1/" + *Name(channel);
        return Wait(channels_->SaveAsync(channel, {}, true));
    }
    // The minute within the same hour decides the order in the list: a higher minute is a newer
    // entry.
    void Link(const ChannelModel& channel, int minute)
    {
        const DateTime stamp(2026, 3, 10, 12, minute, 0, DateTimeKind::Utc);
        Wait(links_->SaveLinkAndTrimAsync(channel, {}, stamp, 100));
    }
    // Stores an entry with arbitrary text. Its stamp at 13:00 is later than any that Link can make
    // between 12:00 and 12:59, so such an entry would lead the list if it were not skipped.
    void LinkText(std::string text)
    {
        LinkModel link;
        link.Text = std::move(text);
        link.Stamp = DateTime(2026, 3, 10, 13, 0, 0, DateTimeKind::Utc);
        Wait(links_->SaveAsync(link, {}, true));
    }
    static std::vector<std::string> Names(const RecentsViewModel& vm)
    {
        std::vector<std::string> names;
        for (const auto& item : vm.Items())
            names.push_back(Name(*item->Model()).value_or(""));
        return names;
    }

    // These members build on one another and are initialised in declaration order: links_ and
    // entries_ must stay ahead of lookup_ and entryStore_, which take them as arguments.
    std::shared_ptr<ChannelService> channels_ =
        std::make_shared<ChannelService>(database_, options_, mapper_, loggers_, messages_);
    std::shared_ptr<data::DataServiceCoordinator> links_ =
        std::make_shared<data::DataServiceCoordinator>(database_, options_, mapper_, loggers_,
                                                       messages_);
    std::shared_ptr<StoredEntries> entries_ =
        std::make_shared<StoredEntries>(std::make_shared<data::LocalStore10>(database_, mapper_),
                                        std::make_shared<data::LocalStore3>(database_, mapper_));
    std::shared_ptr<CountingLookup> lookup_ = std::make_shared<CountingLookup>(entries_);
    std::shared_ptr<testing::RecordingRecordService> entryStore_ =
        std::make_shared<testing::RecordingRecordService>(
            std::make_shared<DataRecordService<data::DataServiceCoordinator>>(links_));
};

TEST_F(BaseKindViewModelBTest, TheListShowsTheNamedItemsNewestEntryFirst)
{
    const auto older = SaveChannel("older");
    const auto newer = SaveChannel("newer");
    const auto skipped = SaveChannel("skip");
    Link(older, 1);
    Link(newer, 5);
    Link(skipped, 3);
    ChannelModel gone;
    gone.Id = base::Guid::Parse("0190a0b0-0000-7000-8000-0000000000cc");
    // The channel was never saved, so this entry names a record that cannot be found.
    Link(gone, 7);
    LinkText(CompositeReference::CreateTextReference("ChannelModel", "no key"));
    // Carries the id of a saved channel under another type name. If the type were ignored, "older"
    // would be listed twice.
    LinkText(CompositeReference::CreateIdentifierReference("SectionModel", *older.Id));
    LinkText("not a reference");

    auto vm = NewViewModel();
    PropertyCounter hasItems(*vm, "HasItems");
    Wait(vm->LoadAsync());
    // Minute 5 comes before minute 1. The other five entries drop out: minute 3 in
    // CreateItemAsync, minute 7 for its missing record, and the three texts because none names a
    // channel by identifier.
    EXPECT_EQ(Names(*vm), (std::vector<std::string>{"newer", "older"}));
    EXPECT_TRUE(vm->HasItems());
    // One notice for the whole load, although two items were added.
    EXPECT_EQ(hasItems.Count(), 1);
}

TEST_F(BaseKindViewModelBTest, NoEntriesStillAnnounceHasItems)
{
    auto vm = NewViewModel();
    PropertyCounter hasItems(*vm, "HasItems");
    Wait(vm->LoadAsync());
    EXPECT_FALSE(vm->HasItems());
    // HasItems is announced at the end of a load even when it is false, so a listener also learns
    // of an empty result.
    EXPECT_EQ(hasItems.Count(), 1);
}

TEST_F(BaseKindViewModelBTest, ADeclinedRemovalAsksNoStore)
{
    Link(SaveChannel("one"), 1);
    auto vm = NewViewModel();
    Wait(vm->LoadAsync());
    dialogs_->ScriptConfirm(false);
    Wait(vm->RemoveItemCommand()->ExecuteAsync(vm->Items()[0]));
    // The search for the entry starts only after the confirmation, so declining costs no lookup.
    EXPECT_EQ(lookup_->FindAsked, 0);
    EXPECT_TRUE(entryStore_->Removed.empty());
    EXPECT_EQ(vm->Items().Count(), 1u);
}

TEST_F(BaseKindViewModelBTest, AConfirmedRemovalDeletesTheEntryAndTheListFollows)
{
    const auto one = SaveChannel("one");
    Link(one, 1);
    Link(SaveChannel("two"), 2);
    auto vm = NewViewModel();
    // The view has to be created and appearing for the list to follow the store; a plain LoadAsync
    // would fill it once.
    vm->ViewCreated();
    vm->ViewAppearing();
    ASSERT_TRUE(RunMainUntil([&] { return vm->Items().Count() == 2; }));

    dialogs_->ScriptConfirm(true);
    // Index 1 is "one": its entry is from minute 1, while "two" from minute 2 stands at index 0.
    Wait(vm->RemoveItemCommand()->ExecuteAsync(vm->Items()[1]));
    ASSERT_EQ(entryStore_->Removed.size(), 1u);
    // The list catches up through the store's change, which may be handled after the command has
    // finished, so the main loop is pumped.
    ASSERT_TRUE(RunMainUntil([&] { return vm->Items().Count() == 1; }));
    EXPECT_EQ(Names(*vm), std::vector<std::string>{"two"});

    // An item that no entry names removes nothing.
    auto unnamed = std::make_shared<BaseEntityItemViewModel>();
    // The channel itself still exists, but its entry was deleted above, so the search finds
    // nothing and Removed stays at one.
    unnamed->SetModel(std::make_shared<ChannelModel>(one));
    dialogs_->ScriptConfirm(true);
    Wait(vm->RemoveItemCommand()->ExecuteAsync(unnamed));
    EXPECT_EQ(entryStore_->Removed.size(), 1u);
}

TEST_F(BaseKindViewModelBTest, OverlappingLoadsKeepOnlyTheLatestBatchAndStopAfterDestroy)
{
    const auto one = SaveChannel("one");
    Link(one, 1);
    auto vm = NewViewModel();
    auto held = std::make_shared<PendingAnswer<std::vector<LinkModel>>>();
    lookup_->Pending = {held};
    vm->ViewCreated();
    vm->ViewAppearing();
    // The first load must have taken the held answer before the next save; otherwise the second
    // load could be the one that waits.
    ASSERT_TRUE(RunMainUntil([&] { return lookup_->AllAsked == 1; }));
    Link(SaveChannel("two"), 2); // the change starts a second load, which runs through
    ASSERT_TRUE(RunMainUntil([&] { return vm->Items().Count() == 2; }));
    // The late answer knows only "one". If the older load still published, the list would shrink
    // from two items to that one.
    LinkModel stale;
    stale.Text = data::LocalStore10::LinkTextOf(one.Id);
    held->Complete({stale});
    // Lets the older load run to its end, so the check below sees whatever it would have done.
    testing::RunMainUntilIdle();
    EXPECT_EQ(Names(*vm), (std::vector<std::string>{"two", "one"}));

    vm->ViewDestroy(mvvm::ViewFinishing::Yes);
    // Taken after the destroy, so any load started by the save below would raise the count.
    const int asked = lookup_->AllAsked;
    Link(SaveChannel("three"), 3);
    testing::RunMainUntilIdle();
    EXPECT_EQ(lookup_->AllAsked, asked);
}

} // namespace
} // namespace tavlo::viewmodels
