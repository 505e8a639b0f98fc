/*
 * Keeps a stored setting in memory so that it can be asked without waiting for the store. A change
 * of the records starts a background read, which takes a number from the shared State and gives up
 * if a newer read has started by the time its record arrives. The reads hold the records and the
 * State by shared pointer, so they do not depend on this object's lifetime.
 */
#include "core/viewmodels/services/StoredDownloadSwitch.h"

#include "core/viewmodels/content/SwitchSettingsViewModel.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/MainThread.h"

namespace tavlo::viewmodels {

StoredDownloadSwitch::StoredDownloadSwitch(std::shared_ptr<app::ISettingsRecords> records,
                                           std::shared_ptr<IRecordService> changes,
                                           std::shared_ptr<base::ILoggerFactory> loggers)
    : records_(std::move(records)), logger_(loggers->CreateLogger("StoredDownloadSwitch"))
{
    // Subscribing before the first read means that a change made in between starts another read
    // instead of being missed.
    changed_ = changes->SubscribeChanged([this] { Refresh(); });
    Refresh();
}

base::Subscription StoredDownloadSwitch::SubscribeChanged(std::function<void()> handler)
{
    return state_->Changed.Subscribe(std::move(handler));
}

void StoredDownloadSwitch::Refresh()
{
    const auto read = ++state_->Reads;
    async::FireAndForget(ReadAsync(records_, state_, read), logger_);
}

async::Task<void> StoredDownloadSwitch::ReadAsync(std::shared_ptr<app::ISettingsRecords> records,
                                                  std::shared_ptr<State> state, std::uint64_t read)
{
    auto record =
        co_await records->GetRecordAsync(models::kRecordFKindSnapshot, async::CancellationToken());
    const auto* folder = record ? std::get_if<models::ServiceRecordL>(&record->Value) : nullptr;
    // A read overtaken by a later one may have seen the record before the latest change.
    if (state->Reads.load() != read)
        co_return;
    // A missing record, or one that holds another type, counts as off.
    const bool enabled = folder && SwitchSettingsViewModel::IsOn(folder->Text2);
    // The exchange returns the previous answer, so subscribers hear only real changes; a first
    // read that finds the switch off raises nothing.
    if (state->Enabled.exchange(enabled) != enabled)
        async::MainThread::Instance().Post([state] { state->Changed.Raise(); });
}

} // namespace tavlo::viewmodels
