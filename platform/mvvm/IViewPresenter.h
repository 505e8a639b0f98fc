#pragma once

#include "platform/async/Task.h"
#include "platform/mvvm/ViewModelRequest.h"

#include <memory>

namespace tavlo::mvvm {

// Places screens: the navigation service hands it every request. The UI toolkit provides the
// real one; TestPresenter records requests for headless tests. Main thread only.
class IViewPresenter {
public:
    virtual ~IViewPresenter() = default;
    // Answers whether the view model's screen was shown.
    virtual async::Task<bool> ShowAsync(ViewModelRequest request) = 0;
    // Answers whether the view model's screen was closed.
    virtual async::Task<bool> CloseAsync(std::shared_ptr<ViewModel> viewModel) = 0;
};

} // namespace tavlo::mvvm
