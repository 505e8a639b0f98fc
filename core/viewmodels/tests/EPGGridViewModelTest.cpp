/*
 * Tests the view model of a programme grid, from loading aligned rows to fetching a day's
 * programmes, opening a channel and recording a programme. SeedChannels fills the store, Open
 * prepares and initializes a view model, and fakes for the fetcher, states, dialogs, opener and
 * recordings collect the calls that the tests count. Prepare has to come before InitializeAsync
 * because it hands over the group to load. A change in the guide store starts a reload that
 * finishes on the main loop, so tests that expect one turn the loop before they look at the grid.
 */
#include "GuideTestFixture.h"

#include "core/viewmodels/screens/EPGGridViewModel.h"
#include "platform/base/LocalDay.h"

namespace tavlo::viewmodels {
namespace {

using base::DateTime;
using base::DateTimeKind;
using testing::GuideTest;

class EPGGridViewModelTest : public GuideTest {
protected:
    // recordings_, downloads_ and guide_ are each passed more than once, since one object stands
    // in for several of the constructor's interfaces. The arguments are matched by position, so a
    // change to the constructor has to be followed here.
    std::shared_ptr<EPGGridViewModel> MakeViewModel()
    {
        return std::make_shared<EPGGridViewModel>(
            loggers_, navigation_, recordings_, recordings_, recordings_, downloads_, downloads_,
            channels_, guide_, guide_, fetcher_, guide_, states_, dialogs_, opener_, presenter_,
            *provider_, clock_);
    }

    // The first load is over when this returns, so its events can no longer be observed. A test
    // that counts them calls MakeViewModel and subscribes before Prepare.
    std::shared_ptr<EPGGridViewModel> Open(std::optional<ScreenParameter> parameter)
    {
        auto vm = MakeViewModel();
        vm->Prepare(parameter);
        Wait(vm->InitializeAsync());
        return vm;
    }

    // Runs the main loop until `done` holds or a bounded number of turns passed.
    template <typename F> bool RunUntil(F done)
    {
        // The condition is tested before each turn, so one that already holds costs no turn. The
        // limit of 2000 turns of up to 5 ms bounds the waiting to about ten seconds.
        for (int turn = 0; turn < 2000 && !done(); ++turn)
            async::MainThread::Instance().RunOneFor(std::chrono::milliseconds(5));
        // Asked once more, because the last permitted turn may have been the one that fulfilled
        // the condition.
        return done();
    }
};

TEST_F(EPGGridViewModelTest, LoadsEveryChannelWithProgrammesIntoAlignedRows)
{
    SeedChannels(kGroup, 300, 24);
    SeedChannels(kOtherGroup, 3, 24);
    // Channels without a programme today are left out of both collections.
    SeedChannels(kGroup, 5, 0);
    auto vm = MakeViewModel();
    int started = 0;
    int loaded = 0;
    // Both subscriptions come before Prepare and InitializeAsync, so the events of the very first
    // load are counted.
    auto s1 = vm->LoadingStarted.Subscribe([&](const void*) { ++started; });
    auto s2 = vm->Loaded.Subscribe([&](const void*) { ++loaded; });
    vm->Prepare(ScreenParameter{kGroup});
    Wait(vm->InitializeAsync());

    // Of 308 seeded channels 300 remain: three belong to the other group and five have no
    // programme.
    ASSERT_EQ(vm->Channels().Count(), 300u);
    ASSERT_EQ(vm->ProgrammeRows().Count(), 300u);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(loaded, 1);
    // The two collections are read by the same index, so row i must belong to channel i; a channel
    // dropped from only one of them would shift all later rows.
    for (std::size_t i = 0; i < 300; ++i) {
        const auto& channel = vm->Channels()[i];
        const auto& row = vm->ProgrammeRows()[i];
        ASSERT_TRUE(channel->Model());
        EXPECT_EQ(GuideKey(*channel->Model()), row->Key());
        EXPECT_EQ(row->Key(), GuideKeyOf(static_cast<int>(i)));
        ASSERT_EQ(row->Programmes().size(), 24u);
        for (std::size_t p = 0; p < 24; ++p) {
            const auto& cell = row->Programmes()[p];
            EXPECT_EQ(cell->Channel(), channel->Model());
            // The programmes last an hour and follow each other from the left edge. The one at
            // index 2 starts after 120 minutes, so its X is 120 times PointsPerMinute.
            EXPECT_DOUBLE_EQ(cell->X(), 60.0 * static_cast<double>(p) * PointsPerMinute());
            EXPECT_DOUBLE_EQ(cell->Width(), 60.0 * PointsPerMinute());
        }
    }
}

TEST_F(EPGGridViewModelTest, ASectionShowsItsMemberChannelsAndAnOwnerItsOwnChannels)
{
    // Four channels of one owner (a playlist); a section holds the second and the fourth.
    SeedChannels(kGroup, 4, 2);
    auto& db = database_->GetConnection();
    // Sorting by Position makes the index match the seeding order, so channels[1] is the one with
    // GuideKeyOf(1) in the checks below.
    const auto channels = db.Query<data::ChannelEntity>("SELECT * FROM Channels ORDER BY Position");
    ASSERT_EQ(channels.size(), 4u);
    const auto section = base::Guid::NewSequential();
    // This record is the section itself; it belongs to the playlist through OwnerId.
    data::StoredRecordE owner;
    owner.Id = section;
    owner.Text1 = "News";
    owner.OwnerId = kGroup;
    db.Insert(owner);
    for (std::size_t index : {std::size_t(1), std::size_t(3)}) {
        // The membership links channel and section by the text form of their keys, while the
        // section's own OwnerId is set from the key directly.
        data::StoredRecordG membership;
        membership.ItemId = channels[index].Id.ToString();
        membership.OwnerId = section.ToString();
        db.Insert(membership);
    }

    auto sectionGuide = Open(ScreenParameter{section});
    // The section's rows keep the channels' order, and the first and third channel must be
    // missing.
    ASSERT_EQ(sectionGuide->ProgrammeRows().Count(), 2u);
    EXPECT_EQ(sectionGuide->ProgrammeRows()[0]->Key(), GuideKeyOf(1));
    EXPECT_EQ(sectionGuide->ProgrammeRows()[1]->Key(), GuideKeyOf(3));
    EXPECT_EQ(sectionGuide->Channels().Count(), 2u);
    // A key without members: the channels it owns.
    EXPECT_EQ(Open(ScreenParameter{kGroup})->ProgrammeRows().Count(), 4u);
}

TEST_F(EPGGridViewModelTest, WithoutAGroupLoadsNothing)
{
    SeedChannels(kGroup, 2, 2);
    // Covers both ways of having no group: no parameter at all, and a parameter that is left at
    // its defaults.
    for (auto parameter : {std::optional<ScreenParameter>(), std::optional(ScreenParameter{})}) {
        auto vm = MakeViewModel();
        int started = 0;
        auto s = vm->LoadingStarted.Subscribe([&](const void*) { ++started; });
        vm->Prepare(parameter);
        Wait(vm->InitializeAsync());
        EXPECT_EQ(vm->Channels().Count(), 0u);
        EXPECT_EQ(started, 0);
        int finished = 0;
        auto f = vm->GuideUpdateFinished.Subscribe([&](const void*) { ++finished; });
        Wait(vm->UpdateGuideAsync({}));
        // The end is announced even though nothing was fetched, so a listener waiting for it is
        // not left hanging.
        EXPECT_EQ(finished, 1);
        EXPECT_TRUE(fetcher_->Requests.empty());
    }
}

TEST_F(EPGGridViewModelTest, AFailedLoadKeepsTheShownGrid)
{
    SeedChannels(kGroup, 2, 2);
    auto vm = Open(ScreenParameter{kGroup});
    ASSERT_EQ(vm->Channels().Count(), 2u);
    int loaded = 0;
    auto s = vm->Loaded.Subscribe([&](const void*) { ++loaded; });
    // Set only after the first load, so there is a grid on screen that the failing load could
    // damage.
    channels_->Fail = true;
    // The error reaches the caller of LoadAsync. Both collections keep their content and Loaded is
    // not raised, so listeners do not take the old grid for a new one.
    EXPECT_THROW(Wait(vm->LoadAsync()), std::runtime_error);
    EXPECT_EQ(vm->Channels().Count(), 2u);
    EXPECT_EQ(vm->ProgrammeRows().Count(), 2u);
    EXPECT_EQ(loaded, 0);
}

TEST_F(EPGGridViewModelTest, OnlyTheNewestOfOverlappingLoadsPublishes)
{
    SeedChannels(kGroup, 4, 2);
    auto vm = Open(ScreenParameter{kGroup});
    // Two store changes start two loads; the grid ends with one copy of each channel.
    guide_->Changed().Raise(nullptr);
    guide_->Changed().Raise(nullptr);
    int loaded = 0;
    // Subscribed after both raises but before the loop turns again, so the events of the two
    // overlapping loads are counted and the one of the opening load is not.
    auto s = vm->Loaded.Subscribe([&](const void*) { ++loaded; });
    ASSERT_TRUE(RunUntil([&] { return loaded >= 1; }));
    // Keeps the loop turning after the first Loaded, so that an outdated load would have time to
    // publish. Checking at once could pass before a second event arrives.
    for (int turn = 0; turn < 50; ++turn)
        async::MainThread::Instance().RunOneFor(std::chrono::milliseconds(2));
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(vm->Channels().Count(), 4u);
    EXPECT_EQ(vm->ProgrammeRows().Count(), 4u);
}

TEST_F(EPGGridViewModelTest, UpdatesTheGuideOnceADayInBatches)
{
    // With batches of 250 keys, 300 channels make two requests, one of 250 keys and one of 50.
    SeedChannels(kGroup, 300, 1);
    fetcher_->ProgrammesPerKey = 2;
    auto vm = Open(ScreenParameter{kGroup});
    int finished = 0;
    auto f = vm->GuideUpdateFinished.Subscribe([&](const void*) { ++finished; });

    Wait(vm->UpdateGuideAsync({}));

    ASSERT_EQ(fetcher_->Requests.size(), 2u);
    EXPECT_EQ(fetcher_->Requests[0].Keys.size(), 250u);
    EXPECT_EQ(fetcher_->Requests[1].Keys.size(), 50u);
    EXPECT_EQ(fetcher_->Requests[0].Keys.front(), GuideKeyOf(0));
    EXPECT_EQ(fetcher_->Requests[1].Keys.back(), GuideKeyOf(299));
    // The requested range is the local day that contains the clock's current time, given by its
    // UTC bounds.
    const auto today = base::LocalDay::Containing(clock_->UtcNow());
    EXPECT_EQ(fetcher_->Requests[0].From, today.StartUtc);
    EXPECT_EQ(fetcher_->Requests[0].To, today.EndUtc);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(vm->GuideUpdateStarted());
    // The loading dialog is shown and hidden once for the whole update, not once per batch.
    EXPECT_EQ(dialogs_->CallsOf(mvvm::RecordingDialogService::Kind::ShowLoading).size(), 1u);
    EXPECT_EQ(dialogs_->CallsOf(mvvm::RecordingDialogService::Kind::HideLoading).size(), 1u);

    // The state record went to 1 and back to 0.
    auto state = Wait(guide_->GetStateAsync(EPGGridViewModel::StateKey(kGroup), 1, {}));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->Integer1, 0);
    EXPECT_EQ(state->Integer2, 1);
    // The stored record shows only the last value; this list proves that 1 was written before 0.
    EXPECT_EQ(states_->Statuses, (std::vector<std::int32_t>{1, 0}));

    // The stored programmes reach the grid through the store's change.
    ASSERT_TRUE(RunUntil([&] {
        // Each row ends with three programmes: one seeded and two fetched.
        return vm->ProgrammeRows().Count() == 300 &&
               vm->ProgrammeRows()[0]->Programmes().size() == 3;
    }));

    // A second screen the same day fetches nothing.
    auto again = Open(ScreenParameter{kGroup});
    int againFinished = 0;
    auto g = again->GuideUpdateFinished.Subscribe([&](const void*) { ++againFinished; });
    Wait(again->UpdateGuideAsync({}));
    EXPECT_EQ(fetcher_->Requests.size(), 2u);
    EXPECT_EQ(againFinished, 1);

    // The next day it fetches again.
    clock_->Advance(base::TimeSpan::FromDays(1));
    // Another new view model is needed here, because an instance that has completed its update
    // does not repeat it, not even on a later day.
    auto tomorrow = Open(ScreenParameter{kGroup});
    Wait(tomorrow->UpdateGuideAsync({}));
    EXPECT_EQ(fetcher_->Requests.size(), 4u);
}

TEST_F(EPGGridViewModelTest, AStartedUpdateIsNotRepeated)
{
    SeedChannels(kGroup, 3, 1);
    auto vm = Open(ScreenParameter{kGroup});
    Wait(vm->UpdateGuideAsync({}));
    // Even a new day does not make the same instance fetch again: the number of requests stays at
    // 1, and only the finish event is raised once more.
    clock_->Advance(base::TimeSpan::FromDays(1));
    int finished = 0;
    auto f = vm->GuideUpdateFinished.Subscribe([&](const void*) { ++finished; });
    Wait(vm->UpdateGuideAsync({}));
    EXPECT_EQ(fetcher_->Requests.size(), 1u);
    EXPECT_EQ(finished, 1);
}

TEST_F(EPGGridViewModelTest, ABatchWithoutAnswerStillStoresTheOthers)
{
    // One channel more than a batch holds: the first request carries 250 keys and gets an empty
    // answer, the second carries the last key alone.
    SeedChannels(kGroup, 251, 1);
    fetcher_->ProgrammesPerKey = 1;
    fetcher_->EmptyRequests = {0};
    auto vm = Open(ScreenParameter{kGroup});
    Wait(vm->UpdateGuideAsync({}));
    ASSERT_EQ(fetcher_->Requests.size(), 2u);
    EXPECT_EQ(fetcher_->Requests[1].Keys.size(), 1u);
    // A batch without an answer leaves this false, whereas a complete update leaves it true.
    EXPECT_FALSE(vm->GuideUpdateStarted());
    EXPECT_EQ(states_->Statuses, (std::vector<std::int32_t>{1, 0}));
    // 251 seeded plus the one fetched for the last key.
    EXPECT_EQ(Wait(programmeStore_->CountAsync()), 252);
}

TEST_F(EPGGridViewModelTest, AFailedFetchIsLoggedAndTheStateReset)
{
    SeedChannels(kGroup, 3, 1);
    fetcher_->Fail = true;
    auto vm = Open(ScreenParameter{kGroup});
    int finished = 0;
    auto f = vm->GuideUpdateFinished.Subscribe([&](const void*) { ++finished; });
    // The failure does not reach the caller. It is logged, and the closing steps still run: the
    // state returns to 0, the dialog is hidden and the finish event is raised.
    Wait(vm->UpdateGuideAsync({}));
    EXPECT_FALSE(vm->GuideUpdateStarted());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(states_->Statuses, (std::vector<std::int32_t>{1, 0}));
    EXPECT_EQ(dialogs_->CallsOf(mvvm::RecordingDialogService::Kind::HideLoading).size(), 1u);
    EXPECT_TRUE(loggers_->Contains("The programme guide update failed"));
    // The secret in the failure's address never reaches the log.
    EXPECT_FALSE(loggers_->Contains("hunter2"));
}

TEST_F(EPGGridViewModelTest, AGroupWithoutChannelsFetchesNothing)
{
    auto vm = Open(ScreenParameter{kGroup});
    int finished = 0;
    auto f = vm->GuideUpdateFinished.Subscribe([&](const void*) { ++finished; });
    Wait(vm->UpdateGuideAsync({}));
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(fetcher_->Requests.empty());
    // With no channels the update ends before it touches the state or the loading dialog, so no
    // trace of a run is left.
    EXPECT_TRUE(states_->Statuses.empty());
    EXPECT_EQ(dialogs_->CallsOf(mvvm::RecordingDialogService::Kind::ShowLoading).size(), 0u);
}

TEST_F(EPGGridViewModelTest, AGroupTheSourceCannotAnswerForStillRunsTheUpdate)
{
    // No answer from the source is not the same as an empty group: the update goes through its
    // full course, with state and dialog, but has no keys to request.
    channels_->AnswerNone = true;
    auto vm = Open(ScreenParameter{kGroup});
    int finished = 0;
    auto f = vm->GuideUpdateFinished.Subscribe([&](const void*) { ++finished; });
    Wait(vm->UpdateGuideAsync({}));
    EXPECT_TRUE(fetcher_->Requests.empty());
    EXPECT_EQ(states_->Statuses, (std::vector<std::int32_t>{1, 0}));
    EXPECT_EQ(dialogs_->CallsOf(mvvm::RecordingDialogService::Kind::ShowLoading).size(), 1u);
    EXPECT_EQ(dialogs_->CallsOf(mvvm::RecordingDialogService::Kind::HideLoading).size(), 1u);
    EXPECT_EQ(finished, 1);
}

TEST_F(EPGGridViewModelTest, PreparingTwiceSubscribesOnce)
{
    auto vm = MakeViewModel();
    // Counted relative to the start, since the store may already have other subscribers. A second
    // handler from the same view model would start two loads for each change.
    const auto before = guide_->Changed().SubscriberCount();
    vm->Prepare(ScreenParameter{kGroup});
    vm->Prepare(ScreenParameter{kGroup});
    EXPECT_EQ(guide_->Changed().SubscriberCount(), before + 1);
    vm->DetachChangeHandler();
    EXPECT_EQ(guide_->Changed().SubscriberCount(), before);
}

TEST_F(EPGGridViewModelTest, OpensAChannelWithItsProgrammes)
{
    // Twenty-four hourly programmes fill the day, so there is one on now and one after it.
    SeedChannels(kGroup, 1, 24);
    auto vm = Open(ScreenParameter{kGroup});
    ASSERT_EQ(vm->Channels().Count(), 1u);
    Wait(vm->OpenChannelCommand()->ExecuteTypedAsync(vm->Channels()[0]));
    ASSERT_EQ(opener_->Requests.size(), 1u);
    const auto& request = opener_->Requests[0];
    // The cast must name the exact type stored in the std::any, here an optional around the
    // parameter; any other type throws std::bad_any_cast.
    EXPECT_EQ(std::any_cast<std::optional<ScreenParameter>>(request.Parameter)->Id, kGroup);
    ASSERT_TRUE(request.Model);
    EXPECT_EQ(request.Model->Id, vm->Channels()[0]->Model()->Id);
    EXPECT_EQ(request.Address, AddressOf(0));
    ASSERT_TRUE(request.CurrentProgramme);
    ASSERT_TRUE(request.NextProgramme);
    EXPECT_TRUE(request.CurrentProgramme->IsOnNow(clock_->UtcNow()));
    EXPECT_EQ(request.NextProgramme->Start, request.CurrentProgramme->Stop);

    // A programme cell opens its channel too.
    const auto cell = vm->ProgrammeRows()[0]->Programmes()[3];
    Wait(vm->OpenChannelAsync(cell, {}));
    ASSERT_EQ(opener_->Requests.size(), 2u);
    EXPECT_EQ(opener_->Requests[1].Model->Id, vm->Channels()[0]->Model()->Id);
}

TEST_F(EPGGridViewModelTest, OffersTheProgrammeActions)
{
    SeedChannels(kGroup, 1, 24);
    auto vm = Open(ScreenParameter{kGroup});
    const auto cell = vm->ProgrammeRows()[0]->Programmes()[20];
    Wait(vm->ShowProgrammeActions(cell));
    ASSERT_EQ(presenter_->Shown.size(), 1u);
    const auto& actions = presenter_->Shown[0];
    EXPECT_EQ(actions.Item, cell);

    // Without a subscriber the reminder does nothing; with one it hands over the cell.
    Wait(actions.ReminderCommand->ExecuteTypedAsync(cell));
    // Stays null through the first call, which only has to return without failing; the second call
    // fills it.
    std::shared_ptr<ProgrammeItemViewModel> reminded;
    auto r = vm->ReminderRequested.Subscribe(
        [&](const void*, std::shared_ptr<ProgrammeItemViewModel> item) { reminded = item; });
    Wait(actions.ReminderCommand->ExecuteTypedAsync(cell));
    EXPECT_EQ(reminded, cell);

    // Recording stores a download for the programme and schedules its transfer.
    Wait(actions.RecordCommand->ExecuteTypedAsync(cell));
    ASSERT_EQ(recordings_->Scheduled.size(), 1u);
    EXPECT_EQ(recordings_->Scheduled[0], AddressOf(0));
    // The cell carries its download after the recording, so the stored address and start time can
    // be read from it.
    ASSERT_TRUE(cell->Item());
    EXPECT_EQ(cell->Item()->Text3, AddressOf(0));
    EXPECT_EQ(cell->Item()->ScheduledStart, cell->Programme()->Start);

    Wait(actions.CancelRecordingCommand->ExecuteTypedAsync(cell));
    // The transfer is cancelled under the same address it was scheduled with.
    EXPECT_EQ(recordings_->Cancelled, (std::vector<std::string>{AddressOf(0)}));
}

TEST_F(EPGGridViewModelTest, ActionsOfAClosedScreenDoNothing)
{
    SeedChannels(kGroup, 1, 24);
    auto vm = Open(ScreenParameter{kGroup});
    const auto cell = vm->ProgrammeRows()[0]->Programmes()[20];
    Wait(vm->ShowProgrammeActions(cell));
    // A copy of the actions, which lives on after the view model is released below. Its commands
    // must notice that the screen is gone and schedule nothing.
    auto actions = presenter_->Shown[0];
    vm.reset();
    Wait(actions.RecordCommand->ExecuteTypedAsync(cell));
    EXPECT_TRUE(recordings_->Scheduled.empty());
}

} // namespace
} // namespace tavlo::viewmodels
