#pragma once

#include "app/channels/player/IZappingChannelSource.h"
#include "app/shell/player/IPlayerService.h"
#include "platform/async/Task.h"
#include "platform/base/Logger.h"
#include "platform/base/Messenger.h"
#include "platform/base/Subscription.h"
#include "player/IAdjacentPlayback.h"

#include <functional>
#include <memory>

namespace tavlo::channels {

// The desktop's next and previous buttons zap as the zapping panel does: to the live channel
// after or before the one that plays, in the list it was chosen from, played through the player
// service. The first and the last channel go no further; anything but a live channel stays.
// Follows what plays through the now-playing message. Main thread.
class ZappingNeighbours : public player::IAdjacentPlayback,
                          public std::enable_shared_from_this<ZappingNeighbours> {
public:
    ZappingNeighbours(std::shared_ptr<IZappingChannelSource> channels,
                      std::function<std::shared_ptr<shell::IPlayerService>()> player,
                      base::Messenger& messenger, std::shared_ptr<base::ILogger> logger);

    void PlayAdjacent(int offset) override;

private:
    static async::Task<void> PlayAdjacentAsync(std::weak_ptr<ZappingNeighbours> weak, int offset);

    std::shared_ptr<IZappingChannelSource> channels_;
    std::function<std::shared_ptr<shell::IPlayerService>()> player_;
    std::shared_ptr<base::ILogger> logger_;
    std::shared_ptr<models::ChannelModel> playing_;
    std::shared_ptr<models::IdentifiableModel> section_;
    base::Subscription nowPlaying_;
};

} // namespace tavlo::channels
