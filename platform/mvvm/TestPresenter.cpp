/*
 * Logs show and close requests and keeps a stack of open view models, driving their lifecycle
 * callbacks synchronously before the answer is returned.
 */
#include "platform/mvvm/TestPresenter.h"

#include <algorithm>

namespace tavlo::mvvm {

namespace {
async::Task<bool> Answer(bool answer)
{
    co_return answer;
}
} // namespace

TestPresenter::TestPresenter(ViewLifecycle lifecycle) : lifecycle_(lifecycle)
{}

async::Task<bool> TestPresenter::ShowAsync(ViewModelRequest request)
{
    // Copied out first, because the request is moved into the log on the next line.
    auto viewModel = request.Instance;
    shown_.push_back(std::move(request));
    if (showAnswer_ && viewModel) {
        stack_.push_back(viewModel);
        if (lifecycle_ == ViewLifecycle::Simulate) {
            viewModel->ViewCreated();
            viewModel->ViewAppearing();
            viewModel->ViewAppeared();
        }
    }
    return Answer(showAnswer_);
}

async::Task<bool> TestPresenter::CloseAsync(std::shared_ptr<ViewModel> viewModel)
{
    // Logged even when the answer is set to false or the view model is not on the stack; in those
    // cases the stack and lifecycle stay untouched.
    closed_.push_back(viewModel);
    const auto onStack = std::find(stack_.begin(), stack_.end(), viewModel);
    if (closeAnswer_ && onStack != stack_.end()) {
        stack_.erase(onStack);
        if (lifecycle_ == ViewLifecycle::Simulate) {
            viewModel->ViewDisappearing();
            viewModel->ViewDisappeared();
            viewModel->ViewDestroy(ViewFinishing::Yes);
        }
    }
    return Answer(closeAnswer_);
}

} // namespace tavlo::mvvm
