#pragma once

#include "platform/base/Logger.h"
#include "platform/base/Messenger.h"
#include "platform/mvvm/NavigationService.h"
#include "player/AppPlayerViewModel.h"

#include <functional>
#include <memory>

namespace tavlo::viewmodels {
class OpenItemMessage;
}

namespace tavlo::shell {

// Carries out the lists' open requests (OpenItemMessage): an item with an address plays in the
// application's full-screen player. Requests arrive on any thread and are handled on the main
// one; an item without an address is logged and left alone.
class OpenItemRouter {
public:
    using PlayerLookup = std::function<std::shared_ptr<player::AppPlayerViewModel>()>;

    OpenItemRouter(std::shared_ptr<base::Messenger> messenger,
                   std::shared_ptr<mvvm::NavigationService> navigation, PlayerLookup player,
                   std::shared_ptr<base::ILogger> logger);

private:
    void Handle(const viewmodels::OpenItemMessage& message);

    std::shared_ptr<mvvm::NavigationService> navigation_;
    PlayerLookup player_;
    std::shared_ptr<base::ILogger> logger_;
    base::Subscription subscription_;
};

} // namespace tavlo::shell
