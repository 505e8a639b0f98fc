/*
 * Reads the poster's address from the film handed to Prepare and closes the screen through the
 * navigation service.
 */
#include "core/viewmodels/content/VodChannelDetailPosterViewModel.h"

#include "platform/mvvm/NavigationService.h"

namespace tavlo::viewmodels {

VodChannelDetailPosterViewModel::VodChannelDetailPosterViewModel(
    std::shared_ptr<base::ILoggerFactory> loggerFactory,
    std::shared_ptr<mvvm::NavigationService> navigationService)
    : ParameterViewModel(std::move(loggerFactory), std::move(navigationService))
{
    // The command's own token is not handed on: a close that started should finish.
    auto close = [this]() -> async::Task<void> {
        // The local copy keeps the navigation service alive while the close is awaited.
        auto navigation = Navigation();
        co_await navigation->CloseAsync(*this);
    };
    closeCommand_ = std::make_shared<mvvm::AsyncCommand<>>(std::move(close));
}

std::string VodChannelDetailPosterViewModel::PosterAddress() const
{
    // The item is tested first because a binding may read the address before Prepare has run.
    return item_ && item_->HasPicture() ? item_->Picture() : std::string();
}

const mvvm::PropertyRegistry& VodChannelDetailPosterViewModel::Properties() const
{
    // Built on the first call and shared by all instances; it holds member pointers, not values.
    static const auto registry =
        mvvm::PropertyRegistry::Extending(ViewModel::Properties())
            .Add("PosterAddress", &VodChannelDetailPosterViewModel::PosterAddress)
            .Add("CloseCommand", &VodChannelDetailPosterViewModel::CloseCommand);
    return registry;
}

} // namespace tavlo::viewmodels
