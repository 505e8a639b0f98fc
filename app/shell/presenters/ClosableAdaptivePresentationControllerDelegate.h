#pragma once

#include "platform/mvvm/ICommand.h"
#include "platform/mvvm/ViewModel.h"
#include "platform/ui/controllers/PresentationController.h"

#include <memory>

namespace tavlo::shell {

// Hears of a sheet the user dismissed (Escape, a click beside it, a drag down) and closes its
// view model the way the sheet's close button does: the view model's close command runs, so
// what waits on the screen is told as after the button; a view model without one is closed
// through the navigation. It keeps nothing alive. Main thread.
class ClosableAdaptivePresentationControllerDelegate
    : public ui::AdaptivePresentationControllerDelegate {
public:
    // The property that holds a view model's close command.
    static constexpr const char* kCloseCommandProperty = "CloseCommand";

    explicit ClosableAdaptivePresentationControllerDelegate(
        std::weak_ptr<mvvm::ViewModel> viewModel);

    // The close command `viewModel` offers, or null.
    static std::shared_ptr<mvvm::ICommand> CloseCommandOf(const mvvm::ViewModel& viewModel);

    void presentationControllerDidDismiss(ui::PresentationController& controller) override;

private:
    std::weak_ptr<mvvm::ViewModel> viewModel_;
};

} // namespace tavlo::shell
