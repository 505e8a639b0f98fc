/*
 * Connects a chosen channel or a playback request with the player, the restarter and the recents.
 * OnChannelChosen turns a channel into a request and gives it to the player's view model.
 * PlayAsync takes a request, points the restarter at its address, announces it and then saves its
 * record; it does not drive the engine itself. The restarter and the announcement come before the
 * first suspension, so a slow write delays neither.
 */
#include "app/shell/player/AppPlaybackService.h"

#include "app/shell/player/EngineRestartAdapter.h"
#include "core/app/PlaybackRestarter.h"
#include "core/app/jobs/JobServices.h"
#include "core/data/DataServiceCoordinator.h"
#include "core/models/ChannelModelFields.h"
#include "core/models/ServiceRecords.h"
#include "player/AppPlayerViewModel.h"

#include <stdexcept>

namespace tavlo::shell {

AppPlaybackService::AppPlaybackService(Services services) : services_(std::move(services))
{
    // Only these five are used without a check; the other services are tested where they are
    // needed.
    if (!services_.Recents || !services_.Messenger || !services_.Addresses || !services_.Clock ||
        !services_.Loggers)
        throw std::invalid_argument("AppPlaybackService: a required service is null");
    logger_ = services_.Loggers->CreateLogger("Playback");
}

async::Task<void> AppPlaybackService::PlayAsync(std::shared_ptr<models::PlaybackRequest> request,
                                                async::CancellationToken token)
{
    if (!request)
        co_return;
    // Checked before anything changes, so a request already cancelled neither reaches the
    // restarter nor is announced.
    async::ThrowIfCancellationRequested(token);
    const auto record = request->Record;
    if (services_.Restarter) {
        auto item = std::make_shared<app::PlayableItem>();
        item->Address = request->Address;
        services_.Restarter->SetCurrentItem(std::move(item));
    }
    // A request without a record counts as not live.
    if (services_.RestartSeam)
        services_.RestartSeam->SetLive(record &&
                                       models::IsOfKind(*record, models::ContentKind::Live));
    // The message carries the record the players read; a request without one announces nothing.
    if (record)
        services_.Messenger->Publish(player::NowPlayingMessage(this, request, request->Context));
    // A record without an id has been announced by now but is not kept among the recents.
    if (!record || !record->Id)
        co_return;
    try {
        const auto limit = co_await RecentsLimitAsync(token);
        // The local copy keeps the coordinator alive while the write is suspended.
        auto recents = services_.Recents;
        co_await recents->SaveLinkAndTrimAsync(*record, token, services_.Clock->UtcNow(), limit);
    } catch (const async::OperationCanceledError&) {
        // Passed on so that the caller sees the cancellation instead of a logged warning.
        throw;
    } catch (const std::exception& error) {
        // Also reached when reading the limit fails; the entry is then not saved.
        logger_->Warning("the played entry could not be kept among the recents: {}", error.what());
    }
}

// Adds the two stored numbers into one limit: 15 and 10 give 25. No settings, no record, a value
// of another type or a negative number gives the default of 20.
async::Task<std::int32_t> AppPlaybackService::RecentsLimitAsync(async::CancellationToken token)
{
    if (!services_.Settings)
        co_return kDefaultRecentsLimit;
    auto settings = services_.Settings;
    const auto record = co_await settings->GetRecordAsync(models::kRecordFKindPair, token);
    if (!record)
        co_return kDefaultRecentsLimit;
    const auto* pair = std::get_if<models::IntegerPair>(&record->Value);
    // Each number is checked, not the sum: -5 and 30 fall back to 20. Zeros are accepted, so 0 and
    // 0 give a limit of 0.
    if (!pair || pair->First < 0 || pair->Second < 0)
        co_return kDefaultRecentsLimit;
    co_return pair->First + pair->Second;
}

void AppPlaybackService::OnAppActivated()
{
    // A desktop player keeps playing while another window has the focus; coming back changes
    // nothing but the state kept here.
    inBackground_ = false;
}

void AppPlaybackService::OnAppBackgrounded()
{
    inBackground_ = true;
}

void AppPlaybackService::OnChannelChosen(std::shared_ptr<models::ChannelModel> channel,
                                         std::shared_ptr<models::IdentifiableModel> section)
{
    if (!channel)
        return;
    // Looked up afresh for each choice; the lookup is tested first because calling an empty
    // std::function throws.
    auto player = services_.Player ? services_.Player() : nullptr;
    if (!player) {
        logger_->Warning("a channel was chosen but no player is registered");
        return;
    }
    auto request = std::make_shared<models::PlaybackRequest>();
    request->Context = std::move(section);
    if (const auto& address = models::StreamAddress(*channel))
        request->Address = services_.Addresses->ToPlaybackAddress(*address);
    // Moved only now, because the address above is read from the channel.
    request->Record = std::move(channel);
    // Still unset when the channel has no stream address; returning here leaves the player as it
    // was.
    if (!request->Address) {
        logger_->Warning("a channel without an address cannot be played");
        return;
    }
    player->PlayRequest(std::move(request));
}

bool AppPlaybackService::IsPlaying() const
{
    return services_.Engine && services_.Engine->IsPlaying();
}

void AppPlaybackService::ResumePlayback()
{
    // Without a current source there is nothing to resume, so the call does nothing.
    if (services_.Engine && services_.Engine->CurrentSource())
        services_.Engine->Resume();
}

} // namespace tavlo::shell
