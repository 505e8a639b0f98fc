/*
 * Answers the dismissal of a presented screen by running its view model's close command or, when
 * there is none, by starting an asynchronous close through the navigation service. One dismissal
 * takes only one of these routes. The view model is held weakly, so a dismissal that comes after
 * it is gone does nothing.
 */
#include "app/shell/presenters/ClosableAdaptivePresentationControllerDelegate.h"

#include "platform/async/FireAndForget.h"
#include "platform/mvvm/NavigationService.h"
#include "platform/mvvm/PropertyRegistry.h"

namespace tavlo::shell {

ClosableAdaptivePresentationControllerDelegate::ClosableAdaptivePresentationControllerDelegate(
    std::weak_ptr<mvvm::ViewModel> viewModel)
    : viewModel_(std::move(viewModel))
{}

std::shared_ptr<mvvm::ICommand>
ClosableAdaptivePresentationControllerDelegate::CloseCommandOf(const mvvm::ViewModel& viewModel)
{
    const auto* property = viewModel.Properties().Find(kCloseCommandProperty);
    // Null both when the property is not registered and when it is registered without a command
    // getter.
    return property && property->GetCommand ? property->GetCommand(viewModel) : nullptr;
}

void ClosableAdaptivePresentationControllerDelegate::presentationControllerDidDismiss(
    ui::PresentationController&)
{
    auto viewModel = viewModel_.lock();
    if (!viewModel)
        return;
    if (auto command = CloseCommandOf(*viewModel)) {
        command->Execute();
        return;
    }
    if (auto navigation = viewModel->Navigation()) {
        // The pointers are parameters, not captures: the coroutine frame then owns them across the
        // await, while the lambda object ends with this block.
        auto close = [](std::shared_ptr<mvvm::NavigationService> navigation,
                        std::shared_ptr<mvvm::ViewModel> viewModel) -> async::Task<void> {
            co_await navigation->CloseAsync(*viewModel);
        };
        async::FireAndForget(close(navigation, viewModel), viewModel->Logger());
    }
}

} // namespace tavlo::shell
