/*
 * Edits how often one playlist is reloaded, holding the choice in interval_ until it is saved.
 * Prepare must come first: it stores the record and derives the interval from it.
 * ChooseIntervalAsync changes only interval_, and SaveAsync writes it into the record, stores that
 * and closes the screen. Closing without saving therefore leaves the stored playlist as it was.
 */
#include "core/viewmodels/content/PlaylistReloadSettingsViewModel.h"

#include "core/models/PlaylistRecordFields.h"
#include "core/viewmodels/screens/SecondChoicePickerViewModel.h"
#include "platform/mvvm/NavigationService.h"

#include <utility>

namespace tavlo::viewmodels {

namespace {

// The picker is handed the intervals in this order.
constexpr PlaylistReloadSettingsViewModel::Interval kAllIntervals[] = {
    ingest::RefreshInterval::Daily, ingest::RefreshInterval::TwiceADay,
    ingest::RefreshInterval::EveryThreeDays, ingest::RefreshInterval::Weekly,
    ingest::RefreshInterval::Monthly};

} // namespace

PlaylistReloadSettingsViewModel::PlaylistReloadSettingsViewModel(
    std::shared_ptr<base::ILoggerFactory> loggerFactory,
    std::shared_ptr<mvvm::NavigationService> navigationService,
    std::shared_ptr<app::PlaylistRepository> playlists)
    : ParameterViewModel(std::move(loggerFactory), std::move(navigationService)),
      playlists_(std::move(playlists)),
      intervals_(std::make_shared<mvvm::ObservableCollection<Interval>>(
          std::vector<Interval>(std::begin(kAllIntervals), std::end(kAllIntervals))))
{
    // This lambda is itself a coroutine, so its captures live in the closure and not in the frame.
    // The closure is moved into the command, and the navigation service is copied to a local
    // before the wait.
    auto close = [this](async::CancellationToken) -> async::Task<void> {
        auto navigation = Navigation();
        co_await navigation->CloseAsync(*this);
    };
    closeCommand_ = std::make_shared<mvvm::AsyncCommand<>>(std::move(close));
    auto save = [this](async::CancellationToken token) { return SaveAsync(std::move(token)); };
    saveCommand_ = std::make_shared<mvvm::AsyncCommand<>>(std::move(save));
    auto choose = [this](async::CancellationToken token) {
        return ChooseIntervalAsync(std::move(token));
    };
    chooseCommand_ = std::make_shared<mvvm::AsyncCommand<>>(std::move(choose));
}

void PlaylistReloadSettingsViewModel::Prepare(models::ServiceRecordK playlist)
{
    playlist_ = std::move(playlist);
    const auto& stored = models::ReloadPeriod(playlist_);
    // Cleared first, so an interval from an earlier playlist can't remain when this one has none
    // or holds a number RefreshSpan doesn't accept. Saving without a new choice then stores no
    // period.
    interval_.reset();
    // The first test asks whether a period is present, not whether it is nonzero: a stored 0
    // passes it and goes on to RefreshSpan.
    if (stored && ingest::RefreshSpan(*stored))
        interval_ = static_cast<Interval>(*stored);
    RaisePropertyChanged("CurrentInterval");
}

void PlaylistReloadSettingsViewModel::SetInterval(Interval interval)
{
    interval_ = interval;
    RaisePropertyChanged("CurrentInterval");
}

async::Task<void> PlaylistReloadSettingsViewModel::SaveAsync(async::CancellationToken token)
{
    // Absent stays absent: storing 0 would turn "never" into "daily".
    models::ReloadPeriod(playlist_) =
        interval_ ? std::optional<std::int32_t>(static_cast<std::int32_t>(*interval_))
                  : std::nullopt;
    auto playlists = playlists_;
    // The record the repository returns replaces the one held here. The screen closes only after
    // this wait, so if the save throws, the close is not reached and the page stays open.
    playlist_ = co_await playlists->SaveAsync(playlist_, token);
    auto navigation = Navigation();
    co_await navigation->CloseAsync(*this, token);
}

async::Task<void>
PlaylistReloadSettingsViewModel::ChooseIntervalAsync(async::CancellationToken token)
{
    auto navigation = Navigation();
    // A copy, because the list is moved into the picker and intervals_ must keep its own items.
    auto values = intervals_->Items();
    auto chosen = co_await navigation->NavigateForResultAsync<SecondChoicePickerViewModel>(
        std::move(values), {}, token);
    // Empty when the picker gives no result; the current interval then stays and no change is
    // raised.
    if (chosen)
        SetInterval(*chosen);
}

const mvvm::PropertyRegistry& PlaylistReloadSettingsViewModel::Properties() const
{
    // Built on the first call and shared by all instances. The name "CurrentInterval" must match
    // the one given to RaisePropertyChanged, or listeners could not connect the change to this
    // property.
    static const auto registry =
        mvvm::PropertyRegistry::Extending(ParameterViewModel::Properties())
            .Add("CurrentInterval", &PlaylistReloadSettingsViewModel::CurrentInterval)
            .Add("Intervals", &PlaylistReloadSettingsViewModel::Intervals)
            .Add("CloseCommand", &PlaylistReloadSettingsViewModel::CloseCommand)
            .Add("SaveCommand", &PlaylistReloadSettingsViewModel::SaveCommand)
            .Add("ChooseIntervalCommand", &PlaylistReloadSettingsViewModel::ChooseIntervalCommand);
    return registry;
}

} // namespace tavlo::viewmodels
