/*
 * Checks the reload-settings model from both ends: the interval it shows and the period a fresh
 * read of the repository returns. Each test opens a model on a playlist record, sets the interval
 * directly or through the picker, and then looks at the result. The model starts from the record
 * it is given, so a test that wants to see a stored choice must open a new model on a record that
 * carries it.
 */
#include "ContentTestFixture.h"

#include "core/models/PlaylistRecordFields.h"
#include "core/viewmodels/content/PlaylistReloadSettingsViewModel.h"
#include "core/viewmodels/screens/SecondChoicePickerViewModel.h"
#include "platform/async/FireAndForget.h"

namespace tavlo::viewmodels {
namespace {

using Interval = ingest::RefreshInterval;

class PlaylistReloadSettingsViewModelTest : public testing::ContentScreenTest {
protected:
    // The picker factory has to be in the services before BuildProvider runs. The lambda reads
    // navigation through this when it is called, not when it is registered.
    PlaylistReloadSettingsViewModelTest()
    {
        auto logs = loggers_;
        services.AddFactory<SecondChoicePickerViewModel>(
            di::Lifetime::Transient, [this, logs](di::ServiceProvider&) {
                return std::make_shared<SecondChoicePickerViewModel>(logs, navigation);
            });
        BuildProvider();
    }
    std::shared_ptr<PlaylistReloadSettingsViewModel> Open(const models::ServiceRecordK& playlist)
    {
        auto vm =
            std::make_shared<PlaylistReloadSettingsViewModel>(loggers_, navigation, repository_);
        vm->Prepare(playlist);
        return vm;
    }
    // A playlist stored without a period gives nullopt; a missing playlist throws, so the two
    // cannot be confused.
    std::optional<std::int32_t> StoredPeriod(const models::ServiceRecordK& playlist)
    {
        for (const auto& stored : Wait(repository_->GetPlaylistsAsync({})))
            if (stored.Id == playlist.Id)
                return models::ReloadPeriod(stored);
        throw std::runtime_error("playlist gone");
    }
};

TEST_F(PlaylistReloadSettingsViewModelTest, SavingStoresTheChoiceAndAnAbsentOneStaysAbsent)
{
    auto playlist = AddPlaylist();
    auto vm = Open(playlist);
    EXPECT_FALSE(vm->CurrentInterval());
    EXPECT_EQ(vm->Intervals()->Count(), 5u);

    // Saved without a choice: still no automatic reload (not "daily").
    Wait(vm->SaveAsync({}));
    EXPECT_EQ(StoredPeriod(playlist), std::nullopt);

    vm = Open(playlist);
    vm->SetInterval(Interval::Weekly);
    Wait(vm->SaveAsync({}));
    EXPECT_EQ(StoredPeriod(playlist), 3);

    // Open takes the record by const reference, so the saves left this copy unchanged and the
    // period is put in by hand.
    models::ReloadPeriod(playlist) = 3;
    vm = Open(playlist);
    EXPECT_EQ(vm->CurrentInterval(), Interval::Weekly);
    EXPECT_EQ(vm->Intervals()->Count(), 5u);
}

TEST_F(PlaylistReloadSettingsViewModelTest, ThePickerSetsTheIntervalOnlyWhenOneIsChosen)
{
    auto vm = Open(AddPlaylist());
    auto choose = [&](std::optional<Interval> choice) {
        bool done = false;
        // The closure is a named local because the coroutine uses its captures after suspending; a
        // temporary would be gone by then.
        auto run = [&vm, &done]() -> async::Task<void> {
            co_await vm->ChooseIntervalAsync({});
            done = true;
        };
        // Show requests pile up over the test, so the second round must wait for a count above the
        // first round's.
        const auto before = presenter->ShowRequests().size();
        async::FireAndForget(run());
        ASSERT_TRUE(testing::PumpUntil([&] { return presenter->ShowRequests().size() > before; }));
        auto picker = presenter->LastShown<SecondChoicePickerViewModel>();
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->Items()->Count(), 5u);
        if (choice)
            Wait(picker->SelectAsync(*choice, {}));
        else
            Wait(navigation->CloseAsync(*picker));
        ASSERT_TRUE(testing::PumpUntil([&] { return done; }));
    };
    choose(Interval::Monthly);
    EXPECT_EQ(vm->CurrentInterval(), Interval::Monthly);
    choose(std::nullopt);
    EXPECT_EQ(vm->CurrentInterval(), Interval::Monthly);
}

} // namespace
} // namespace tavlo::viewmodels
