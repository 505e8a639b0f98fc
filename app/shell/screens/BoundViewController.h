#pragma once

#include "app/shell/screens/ScreenServices.h"
#include "platform/mvvm/BindingSet.h"
#include "platform/ui/controllers/ViewController.h"

#include <memory>
#include <utility>

namespace tavlo::shell {

// A screen bound to one view model. Subclasses build their views in loadView and make one
// binding set in viewDidLoad, which lives as long as the screen. Main thread only.
template <typename TViewModel> class BoundViewController : public ui::ViewController {
public:
    BoundViewController(std::shared_ptr<TViewModel> viewModel, ScreenServices services)
        : viewModel_(std::move(viewModel)), services_(services)
    {}

    const std::shared_ptr<TViewModel>& ViewModel() const { return viewModel_; }
    const ScreenServices& Services() const { return services_; }
    // The screen's bindings, made on first use.
    mvvm::BindingSet& Bindings()
    {
        if (!bindings_)
            bindings_ = std::make_unique<mvvm::BindingSet>(viewModel_);
        return *bindings_;
    }

private:
    std::shared_ptr<TViewModel> viewModel_;
    ScreenServices services_;
    std::unique_ptr<mvvm::BindingSet> bindings_;
};

} // namespace tavlo::shell
