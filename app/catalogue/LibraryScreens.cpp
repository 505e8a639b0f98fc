#include "app/catalogue/LibraryScreens.h"

#include "app/catalogue/detail/VodChannelDetailPosterViewController.h"
#include "app/catalogue/detail/VodChannelDetailViewController.h"
#include "app/catalogue/library/LibraryStyle.h"
#include "platform/device/calendar/EventStore.h"
#include "platform/di/ServiceProvider.h"
#include "platform/ui/dialogs/DesktopOpener.h"
#include "platform/ui/presenters/ViewControllerRegistry.h"

namespace tavlo::catalogue {

namespace {

template <typename TViewModel>
std::shared_ptr<TViewModel> Expect(const std::shared_ptr<mvvm::ViewModel>& viewModel)
{
    auto typed = std::dynamic_pointer_cast<TViewModel>(viewModel);
    if (!typed)
        throw std::invalid_argument("the library screens were handed a view model of another "
                                    "type");
    return typed;
}

} // namespace

void RegisterLibraryScreens(ui::ViewControllerRegistry& registry,
                            std::shared_ptr<di::ServiceProvider> services)
{
    using viewmodels::VodChannelDetailPosterViewModel;
    using viewmodels::VodChannelDetailViewModel;

    ui::PresentationAttribute sheet;
    sheet.kind = ui::PresentationKind::Modal;
    sheet.modalStyle = ui::ModalPresentationStyle::FormSheet;
    sheet.preferredContentSize = VodChannelDetailViewController::kPreferredContentSize;
    registry.registerView<VodChannelDetailViewModel>(
        [services](const std::shared_ptr<mvvm::ViewModel>& viewModel) {
            auto opener = services ? services->TryResolve<ui::DesktopOpener>() : nullptr;
            return std::make_shared<VodChannelDetailViewController>(
                Expect<VodChannelDetailViewModel>(viewModel), LibraryStyle::From(services.get()),
                services ? services->TryResolve<device::EventStore>() : nullptr,
                opener ? opener : std::make_shared<ui::DesktopOpener>());
        },
        sheet);

    ui::PresentationAttribute fullScreen;
    fullScreen.kind = ui::PresentationKind::Modal;
    fullScreen.modalStyle = ui::ModalPresentationStyle::FullScreen;
    registry.registerView<VodChannelDetailPosterViewModel>(
        [services](const std::shared_ptr<mvvm::ViewModel>& viewModel) {
            return std::make_shared<VodChannelDetailPosterViewController>(
                Expect<VodChannelDetailPosterViewModel>(viewModel),
                LibraryStyle::From(services.get()));
        },
        fullScreen);
}

} // namespace tavlo::catalogue
