#include "app/shell/root/RootScreen.h"

#include "app/shell/root/PlaylistOverviewViewModel.h"

namespace tavlo::shell {

async::Task<bool> RootScreen::ShowAsync(std::shared_ptr<mvvm::NavigationService> navigation)
{
    auto shown = co_await navigation->NavigateAsync<PlaylistOverviewViewModel>();
    co_return shown;
}

} // namespace tavlo::shell
