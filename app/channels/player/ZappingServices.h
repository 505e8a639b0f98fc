#pragma once

#include "app/channels/player/IZappingChannelSource.h"
#include "app/shell/player/IPlayerService.h"
#include "core/viewmodels/items/ChannelItemViewModel.h"
#include "core/viewmodels/stores/IChannelProgrammeSource.h"
#include "platform/base/Logger.h"
#include "platform/base/Messenger.h"

#include <functional>
#include <memory>

namespace tavlo::channels {

// What the application's player screen takes from the application besides the player's own
// services: where the zapping panel's channels come from, the player service that plays a
// chosen channel, the messenger that announces the choice, how a row's item is made, and the
// window's orientation when the screen is built. The player views are made by the player kit
// with its services only, so these are installed once at start-up and read when a player
// screen is built. Each is optional: without the source or the player service the panel stays
// empty; without the messenger the choice is not announced.
struct ZappingServices {
    std::shared_ptr<IZappingChannelSource> Channels;
    // Looked up when a panel is built, so the player starts only once something plays.
    std::function<std::shared_ptr<shell::IPlayerService>()> Player;
    std::shared_ptr<base::Messenger> Messenger;
    // A new row item; null when none can be made (the row is left out).
    std::function<std::shared_ptr<viewmodels::ChannelItemViewModel>()> MakeItem;
    // Whether the window is in landscape now (wider than tall); portrait when absent.
    std::function<bool()> IsLandscape;
    // The programme on now of the channel that plays, for the information band; without it
    // the band shows no subtitle and no description.
    std::shared_ptr<viewmodels::IChannelProgrammeSource> Programmes;
    std::shared_ptr<base::ILogger> Logger;

    static const ZappingServices& Current();
    static void Install(ZappingServices services);
};

} // namespace tavlo::channels
