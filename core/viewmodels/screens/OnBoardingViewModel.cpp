/*
 * Fetches four explanation texts once, at construction, and offers them to the view by name
 * together with a command that closes the screen. The command calls CloseAsync, which asks the
 * navigation service to close this view model. Properties adds the getters to those of the base.
 */
#include "core/viewmodels/screens/OnBoardingViewModel.h"

namespace tavlo::viewmodels {

OnBoardingViewModel::OnBoardingViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                                         std::shared_ptr<mvvm::NavigationService> navigationService,
                                         std::shared_ptr<app::TextService> texts)
    : ViewModel(std::move(loggerFactory), std::move(navigationService))
{
    auto close = [this](async::CancellationToken token) { return CloseAsync(token); };
    closeCommand_ = std::make_shared<mvvm::AsyncCommand<>>(std::move(close));
    // The command is made before this test, so the screen can be closed even when there are no
    // texts.
    if (texts) {
        auto text = [&](const char* key) {
            return texts->GetText(std::nullopt, std::nullopt, key);
        };
        openPlaylistText_ = text("OnboardingOpenPlaylist");
        addPlaylistText_ = text("OnboardingAddPlaylist");
        playlistActionsText_ = text("OnboardingPlaylistActions");
        dismissText_ = text("OnboardingDismiss");
    }
}

async::Task<void> OnBoardingViewModel::CloseAsync(async::CancellationToken token)
{
    // The local keeps the navigation service in hand for the whole await.
    auto navigation = Navigation();
    co_await navigation->CloseAsync(*this, token);
}

const mvvm::PropertyRegistry& OnBoardingViewModel::Properties() const
{
    using Vm = OnBoardingViewModel;
    // Built on the first call and shared by all instances. The entries carry getters only, so a
    // binding can read them but not set them.
    static const auto registry = mvvm::PropertyRegistry::Extending(ViewModel::Properties())
                                     .Add("OpenPlaylistText", &Vm::OpenPlaylistText)
                                     .Add("AddPlaylistText", &Vm::AddPlaylistText)
                                     .Add("PlaylistActionsText", &Vm::PlaylistActionsText)
                                     .Add("DismissText", &Vm::DismissText)
                                     .Add("CloseCommand", &Vm::CloseCommand);
    return registry;
}

} // namespace tavlo::viewmodels
