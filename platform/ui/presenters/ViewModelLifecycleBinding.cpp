/*
 * Passes a view controller's lifecycle callbacks on to the view model bound to it, and lets the
 * final destroy through once.
 */
#include "platform/ui/presenters/ViewModelLifecycleBinding.h"

namespace tavlo::ui {

ViewModelLifecycleBinding::ViewModelLifecycleBinding(std::shared_ptr<mvvm::ViewModel> viewModel)
    : viewModel_(std::move(viewModel))
{}

void ViewModelLifecycleBinding::bind(ViewController& controller,
                                     std::shared_ptr<mvvm::ViewModel> viewModel)
{
    // The controller gets this both as an observer and through keepAlive, since the local pointer
    // ends with the call.
    auto binding = std::make_shared<ViewModelLifecycleBinding>(std::move(viewModel));
    controller.addLifecycleObserver(binding);
    controller.keepAlive(binding);
    // A screen whose view already loaded has been created.
    if (controller.isViewLoaded())
        binding->viewDidLoad(controller);
}

void ViewModelLifecycleBinding::viewDidLoad(ViewController&)
{
    viewModel_->ViewCreated();
}

void ViewModelLifecycleBinding::viewWillAppear(ViewController&)
{
    viewModel_->ViewAppearing();
}

void ViewModelLifecycleBinding::viewDidAppear(ViewController&)
{
    viewModel_->ViewAppeared();
}

void ViewModelLifecycleBinding::viewWillDisappear(ViewController&)
{
    viewModel_->ViewDisappearing();
}

void ViewModelLifecycleBinding::viewDidDisappear(ViewController&)
{
    viewModel_->ViewDisappeared();
}

void ViewModelLifecycleBinding::viewControllerFinished(ViewController&)
{
    // A repeated finish is dropped. The flag is set before the call, so a finish raised from
    // inside ViewDestroy stops here too.
    if (destroyed_)
        return;
    destroyed_ = true;
    viewModel_->ViewDestroy(mvvm::ViewFinishing::Yes);
}

} // namespace tavlo::ui
