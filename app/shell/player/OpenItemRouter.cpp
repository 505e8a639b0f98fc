#include "app/shell/player/OpenItemRouter.h"

#include "core/viewmodels/services/OpenRequestPublisher.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/MainThread.h"

namespace tavlo::shell {

namespace {

async::Task<void> ShowPlayer(std::shared_ptr<mvvm::NavigationService> navigation,
                             std::shared_ptr<player::AppPlayerViewModel> player,
                             std::shared_ptr<models::PlaybackRequest> request)
{
    // The container's player is the one the navigation shows: it starts the request and the
    // full-screen player comes up over the current screen.
    player->PlayRequest(request);
    co_await navigation->NavigateAsync<player::AppPlayerViewModel>(request->Address);
}

} // namespace

OpenItemRouter::OpenItemRouter(std::shared_ptr<base::Messenger> messenger,
                               std::shared_ptr<mvvm::NavigationService> navigation,
                               PlayerLookup player, std::shared_ptr<base::ILogger> logger)
    : navigation_(std::move(navigation)), player_(std::move(player)), logger_(std::move(logger))
{
    subscription_ = messenger->Subscribe<viewmodels::OpenItemMessage>(
        [this](const viewmodels::OpenItemMessage& message) { Handle(message); });
}

void OpenItemRouter::Handle(const viewmodels::OpenItemMessage& message)
{
    const auto& open = message.Request();
    auto request = std::make_shared<models::PlaybackRequest>();
    request->Address = open.Address;
    if (open.Model) {
        request->Record = std::make_shared<models::ChannelModel>(*open.Model);
        if (!request->Address)
            request->Address = viewmodels::OpenRequest::AddressOf(&*open.Model);
    }
    if (!request->Address) {
        logger_->Warning("an item without an address cannot be played");
        return;
    }
    async::MainThread::Instance().Post(
        [navigation = navigation_, player = player_, logger = logger_, request] {
            auto shown = player ? player() : nullptr;
            if (!shown) {
                logger->Warning("no player is registered to play an item");
                return;
            }
            async::FireAndForget(ShowPlayer(navigation, std::move(shown), request), logger);
        });
}

} // namespace tavlo::shell
