/*
 * Remembers the record and section from the latest now-playing message and steps from them on
 * request. Each step fetches the list again, finds the playing channel by id, moves by the offset
 * and hands the neighbour to the player service with the same section.
 */
#include "app/channels/player/ZappingNeighbours.h"

#include "app/channels/player/ZappingList.h"
#include "core/models/ChannelModelFields.h"
#include "platform/async/FireAndForget.h"
#include "player/AppPlayerServices.h"

#include <algorithm>

namespace tavlo::channels {

ZappingNeighbours::ZappingNeighbours(std::shared_ptr<IZappingChannelSource> channels,
                                     std::function<std::shared_ptr<shell::IPlayerService>()> player,
                                     base::Messenger& messenger,
                                     std::shared_ptr<base::ILogger> logger)
    : channels_(std::move(channels)), player_(std::move(player)), logger_(std::move(logger))
{
    nowPlaying_ = messenger.Subscribe<player::NowPlayingMessage>([this](const auto& message) {
        // A message without a record leaves the previous channel and section in place; the two are
        // replaced together so that they always belong to each other.
        if (!message.Item() || !message.Item()->Record)
            return;
        playing_ = message.Item()->Record;
        section_ = message.Context();
    });
}

void ZappingNeighbours::PlayAdjacent(int offset)
{
    async::FireAndForget(PlayAdjacentAsync(weak_from_this(), offset), logger_);
}

async::Task<void> ZappingNeighbours::PlayAdjacentAsync(std::weak_ptr<ZappingNeighbours> weak,
                                                       int offset)
{
    // This pointer is held across the await, so the members used after it stay valid.
    auto self = weak.lock();
    if (!self || !self->playing_ || !models::IsOfKind(*self->playing_, models::ContentKind::Live))
        co_return;
    // The copy is compared with the member after the await by pointer, so a new record object
    // cancels the step even for the same channel.
    const auto playing = self->playing_;
    const auto section = self->section_;
    const auto listed = co_await ZappingChannelsAsync(self->channels_, section, playing);
    if (!listed)
        co_return;
    const auto& channels = *listed;
    const auto at = std::find_if(channels.begin(), channels.end(), [&](const auto& channel) {
        return channel.Id && channel.Id == playing->Id;
    });
    if (at == channels.end())
        co_return;
    // The sum is signed: in a list of five, index 4 with offset 1 gives 5, and index 0 with offset
    // -1 gives -1; both stop here.
    const auto index = (at - channels.begin()) + offset;
    if (index < 0 || index >= std::ptrdiff_t(channels.size()))
        co_return;
    // Another channel may have started meanwhile: the step is from the one asked about.
    if (self->playing_ != playing)
        co_return;
    if (auto service = self->player_ ? self->player_() : nullptr)
        service->OnChannelChosen(
            std::make_shared<models::ChannelModel>(channels[std::size_t(index)]), section);
}

} // namespace tavlo::channels
