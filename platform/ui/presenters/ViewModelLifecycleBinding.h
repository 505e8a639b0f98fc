#pragma once

#include "platform/mvvm/ViewModel.h"
#include "platform/ui/controllers/ViewController.h"

#include <memory>

namespace tavlo::ui {

// Tells a view model its screen's lifecycle: created, appearing, appeared, disappearing,
// disappeared, and destroyed for good when the screen is popped, dismissed or removed.
class ViewModelLifecycleBinding : public ViewControllerLifecycleObserver {
public:
    explicit ViewModelLifecycleBinding(std::shared_ptr<mvvm::ViewModel> viewModel);
    // Binds `viewModel` to `controller`; the controller keeps the binding alive.
    static void bind(ViewController& controller, std::shared_ptr<mvvm::ViewModel> viewModel);
    const std::shared_ptr<mvvm::ViewModel>& viewModel() const { return viewModel_; }

    void viewDidLoad(ViewController&) override;
    void viewWillAppear(ViewController&) override;
    void viewDidAppear(ViewController&) override;
    void viewWillDisappear(ViewController&) override;
    void viewDidDisappear(ViewController&) override;
    void viewControllerFinished(ViewController&) override;

private:
    std::shared_ptr<mvvm::ViewModel> viewModel_;
    bool destroyed_ = false;
};

} // namespace tavlo::ui
