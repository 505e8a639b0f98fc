#include "app/shell/root/RootScreen.h"

#include "app/shell/root/AppScreens.h"

namespace tavlo::shell {

async::Task<bool> RootScreen::ShowAsync(std::shared_ptr<mvvm::NavigationService> navigation)
{
    // The sidebar with the side menu becomes the window's root; the menu's first screen is its
    // first content, as if the user had chosen it.
    if (!co_await navigation->NavigateAsync<AppMenuViewModel>())
        co_return false;
    auto shown = co_await navigation->NavigateAsync<AppMenuScreens::First>();
    co_return shown;
}

} // namespace tavlo::shell
