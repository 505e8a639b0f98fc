/*
 * Turns an open message into at most one navigation. Handle builds the playback request on the
 * thread the message arrives on, settles what the message alone can decide, and posts the rest to
 * the main thread. There the film's detail, the small player and the full-screen player are tried
 * in that order, and the first one available is used. The coroutines above Handle carry out the
 * navigation; the two that play start the request on the view model before navigating to it.
 */
#include "app/shell/player/OpenItemRouter.h"

#include "app/shell/presenters/PlayerPresentation.h"
#include "core/models/ChannelModelFields.h"
#include "core/viewmodels/content/VodChannelDetailViewModel.h"
#include "core/viewmodels/services/OpenRequestPublisher.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/MainThread.h"

namespace tavlo::shell {

namespace {

// The parameters are taken by value so that the coroutine owns them until the navigation is done,
// even after the posted task that started it has returned.
async::Task<void> ShowPlayer(std::shared_ptr<mvvm::NavigationService> navigation,
                             std::shared_ptr<player::AppPlayerViewModel> player,
                             std::shared_ptr<models::PlaybackRequest> request,
                             mvvm::PresentationBundle bundle)
{
    // The container's player is the one the navigation shows: it starts the request and the
    // full-screen player comes up over the current screen.
    player->PlayRequest(request);
    co_await navigation->NavigateAsync<player::AppPlayerViewModel>(request->Address,
                                                                   std::move(bundle));
}

async::Task<void> ShowSmallPlayer(std::shared_ptr<mvvm::NavigationService> navigation,
                                  std::shared_ptr<player::AppBasicPlayerViewModel> player,
                                  std::shared_ptr<models::PlaybackRequest> request)
{
    // The small player is one for the window: the navigation hands it to the mini player.
    player->PlayRequest(request);
    co_await navigation->NavigateAsync<player::AppBasicPlayerViewModel>(request->Address);
}

async::Task<void> ShowFilmDetail(std::shared_ptr<mvvm::NavigationService> navigation,
                                 std::shared_ptr<viewmodels::ProgressItemViewModel> film)
{
    co_await navigation->NavigateAsync<viewmodels::VodChannelDetailViewModel>(std::move(film));
}

} // namespace

OpenItemRouter::OpenItemRouter(std::shared_ptr<base::Messenger> messenger,
                               std::shared_ptr<mvvm::NavigationService> navigation,
                               PlayerLookup player, std::shared_ptr<base::ILogger> logger,
                               FilmRowLookup filmRow, SmallPlayerLookup smallPlayer)
    : navigation_(std::move(navigation)), player_(std::move(player)),
      smallPlayer_(std::move(smallPlayer)), filmRow_(std::move(filmRow)), logger_(std::move(logger))
{
    // The handler uses `this`; subscription_ is declared last and so ends before the members that
    // Handle reads.
    subscription_ = messenger->Subscribe<viewmodels::OpenItemMessage>(
        [this](const viewmodels::OpenItemMessage& message) { Handle(message); });
}

void OpenItemRouter::Handle(const viewmodels::OpenItemMessage& message)
{
    const auto& open = message.Request();
    auto request = std::make_shared<models::PlaybackRequest>();
    request->Address = open.Address;
    if (open.Model) {
        // The record is a copy, so the posted task does not depend on the message's lifetime. An
        // address given in the message takes precedence over the model's.
        request->Record = std::make_shared<models::ChannelModel>(*open.Model);
        if (!request->Address)
            request->Address = viewmodels::OpenRequest::AddressOf(&*open.Model);
    }
    // Requiring a model here also guarantees that Record is set when the posted task dereferences
    // it for the row lookup.
    const bool showsDetail = open.Purpose == viewmodels::OpenPurpose::Open && open.Model &&
                             filmRow_ && models::IsOfKind(*open.Model, models::ContentKind::Film);
    // A film bound for its detail may go on without an address; the posted task checks again if no
    // row can be made.
    if (!showsDetail && !request->Address) {
        logger_->Warning("an item without an address cannot be played");
        return;
    }
    // A play button (the film detail's) opens the full-screen player, which the mini player
    // would otherwise take and leave over the detail; a list's tap keeps to the mini player
    // while it is on screen.
    auto bundle = open.Purpose == viewmodels::OpenPurpose::Play ? FullScreenPlayerBundle()
                                                                : mvvm::PresentationBundle();
    const bool mayPlaySmall = open.Purpose != viewmodels::OpenPurpose::Play;
    // The captures are copies of the members, not `this`, so the task can still run once the
    // router is gone. A lookup that does not apply is passed empty: a Play request gets no small
    // player and so goes on to the full-screen one.
    async::MainThread::Instance().Post([navigation = navigation_, player = player_,
                                        smallPlayer =
                                            mayPlaySmall ? smallPlayer_ : SmallPlayerLookup(),
                                        filmRow = showsDetail ? filmRow_ : FilmRowLookup(),
                                        logger = logger_, request, bundle = std::move(bundle)] {
        if (filmRow) {
            // For example, a list opens a film that has no address: with a row its detail is
            // shown, without one the task ends at the address check below. With an address, the
            // film would go on to the players.
            if (auto row = filmRow(*request->Record)) {
                async::FireAndForget(ShowFilmDetail(navigation, std::move(row)), logger);
                return;
            }
            logger->Warning("the film's detail cannot be shown; it plays instead");
            if (!request->Address)
                return;
        }
        // The lookup is called only now, so what counts is whether the small player is available
        // at the time of opening, not when the message was sent.
        if (auto small = smallPlayer ? smallPlayer() : nullptr) {
            async::FireAndForget(ShowSmallPlayer(navigation, std::move(small), request), logger);
            return;
        }
        auto shown = player ? player() : nullptr;
        if (!shown) {
            logger->Warning("no player is registered to play an item");
            return;
        }
        async::FireAndForget(ShowPlayer(navigation, std::move(shown), request, bundle), logger);
    });
}

} // namespace tavlo::shell
