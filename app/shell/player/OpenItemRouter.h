#pragma once

#include "platform/base/Logger.h"
#include "platform/base/Messenger.h"
#include "platform/mvvm/NavigationService.h"
#include "player/AppBasicPlayerViewModel.h"
#include "player/AppPlayerViewModel.h"

#include <functional>
#include <memory>

namespace tavlo::models {
class ChannelModel;
}
namespace tavlo::viewmodels {
class OpenItemMessage;
class ProgressItemViewModel;
} // namespace tavlo::viewmodels

namespace tavlo::shell {

// Carries out the lists' open requests (OpenItemMessage): a film a list opens shows its detail
// (when a detail row can be made for it), and everything else with an address, also a film its
// detail plays, plays in the application's full-screen player; while the mini player is on
// screen a list's item plays in it instead, through the small player (the detail's play opens
// the full-screen player even then). Requests arrive on any thread and are handled on the main
// one; an item without an address is logged and left alone.
class OpenItemRouter {
public:
    using PlayerLookup = std::function<std::shared_ptr<player::AppPlayerViewModel>()>;
    // The small player while the mini player is on screen; null otherwise.
    using SmallPlayerLookup = std::function<std::shared_ptr<player::AppBasicPlayerViewModel>()>;
    // The detail's row for a film; null when none can be made.
    using FilmRowLookup = std::function<std::shared_ptr<viewmodels::ProgressItemViewModel>(
        const models::ChannelModel&)>;

    OpenItemRouter(std::shared_ptr<base::Messenger> messenger,
                   std::shared_ptr<mvvm::NavigationService> navigation, PlayerLookup player,
                   std::shared_ptr<base::ILogger> logger, FilmRowLookup filmRow = {},
                   SmallPlayerLookup smallPlayer = {});

private:
    void Handle(const viewmodels::OpenItemMessage& message);

    std::shared_ptr<mvvm::NavigationService> navigation_;
    PlayerLookup player_;
    SmallPlayerLookup smallPlayer_;
    FilmRowLookup filmRow_;
    std::shared_ptr<base::ILogger> logger_;
    base::Subscription subscription_;
};

} // namespace tavlo::shell
