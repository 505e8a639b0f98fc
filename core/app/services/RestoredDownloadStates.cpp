/*
 * Forwards the state of a restored transfer to the status updater, using the receiver's key to
 * name the stored download.
 */
#include "core/app/services/RestoredDownloadStates.h"

#include "core/app/jobs/DownloadStatusUpdater.h"

namespace tavlo::app {

RestoredDownloadStates::RestoredDownloadStates(std::shared_ptr<DownloadStatusUpdater> updater)
    : updater_(std::move(updater))
{}

async::Task<void> RestoredDownloadStates::OnDownloadStateChangedAsync(
    std::shared_ptr<models::EventSourceRecord> receiver, std::int32_t state,
    async::CancellationToken token)
{
    auto updater = updater_;
    // Without a receiver there is no key; the updater is still called, with none.
    const auto id = receiver ? receiver->Id : std::nullopt;
    co_await updater->UpdateStatusAsync(id, state, token);
}

} // namespace tavlo::app
