#include "app/channels/player/TavloMiniPlayerView.h"

#include "platform/mvvm/NavigationService.h"
#include "player/PlayerEngine.h"

namespace tavlo::channels {

async::Task<void> TavloMiniPlayerView::CloseAsync()
{
    setHidden(true);
    // A hidden player must not go on playing: the sound would have no way to be stopped.
    Engine().Stop();
    auto navigation = Services().Navigation;
    auto viewModel = ViewModel;
    if (!navigation || !viewModel)
        co_return;
    co_await navigation->CloseAsync(*viewModel);
}

} // namespace tavlo::channels
