#pragma once

#include "platform/ui/presenters/ViewControllerRegistry.h"
#include "player/views/PlayerViewServices.h"

#include <functional>
#include <memory>

namespace tavlo::player {

// Adds the player's screens to the registry: the application's full-screen player view models
// (AppPlayerViewModel and StopOnCloseAppPlayerViewModel) open the full-screen player, presented
// over everything. `services` is asked each time a screen is built.
void RegisterPlayerScreens(ui::ViewControllerRegistry& registry,
                           std::function<PlayerViewServices()> services);

// Registers TController (made from the view model and the services) as the full-screen player
// screen of TViewModel, presented modally over the whole window; the application registers its
// own player screens with it.
template <typename TViewModel, typename TController>
void RegisterFullscreenPlayerScreen(ui::ViewControllerRegistry& registry,
                                    std::function<PlayerViewServices()> services)
{
    ui::PresentationAttribute attribute;
    attribute.kind = ui::PresentationKind::Modal;
    attribute.modalStyle = ui::ModalPresentationStyle::FullScreen;
    registry.registerView<TViewModel>(
        [services](const std::shared_ptr<mvvm::ViewModel>& viewModel)
            -> std::shared_ptr<ui::ViewController> {
            auto typed = std::dynamic_pointer_cast<TViewModel>(viewModel);
            if (!typed)
                return nullptr;
            return std::make_shared<TController>(typed, services());
        },
        attribute);
}

} // namespace tavlo::player
