#include "player/views/PlayerScreens.h"

#include "player/AppPlayerViewModel.h"
#include "player/StopOnCloseAppPlayerViewModel.h"
#include "player/views/FullscreenPlayerViewController.h"

namespace tavlo::player {

namespace {

template <typename TViewModel>
void RegisterFullscreen(ui::ViewControllerRegistry& registry,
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
            return std::make_shared<FullscreenPlayerViewController<TViewModel>>(typed, services());
        },
        attribute);
}

} // namespace

void RegisterPlayerScreens(ui::ViewControllerRegistry& registry,
                           std::function<PlayerViewServices()> services)
{
    RegisterFullscreen<AppPlayerViewModel>(registry, services);
    RegisterFullscreen<StopOnCloseAppPlayerViewModel>(registry, services);
}

} // namespace tavlo::player
