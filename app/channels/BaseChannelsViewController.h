#pragma once

#include "app/channels/ViewModelAccess.h"
#include "platform/ui/controllers/ViewController.h"

#include <memory>

namespace tavlo::channels {

// The base of the channel list screens: bound to one view model, titled with the display name
// of the section the view model was opened with; a subclass supplies its bindings and its
// constraints, which run once, when the view has loaded. Main thread only.
template <typename TViewModel> class BaseChannelsViewController : public ui::ViewController {
public:
    explicit BaseChannelsViewController(std::shared_ptr<TViewModel> viewModel)
        : viewModel_(std::move(viewModel))
    {}

    const std::shared_ptr<TViewModel>& ViewModel() const { return viewModel_; }

    void viewDidLoad() override
    {
        ui::ViewController::viewDidLoad();
        if (auto title = SectionTitleOf(viewModel_))
            setTitle(*title);
        CreateBindings();
        CreateConstraints();
    }

protected:
    virtual void CreateBindings() = 0;
    virtual void CreateConstraints() = 0;

private:
    std::shared_ptr<TViewModel> viewModel_;
};

} // namespace tavlo::channels
