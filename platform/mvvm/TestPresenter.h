#pragma once

#include "platform/mvvm/IViewPresenter.h"
#include "platform/mvvm/ViewModel.h"

#include <memory>
#include <vector>

namespace tavlo::mvvm {

// A presenter for headless tests: records every request and, like a view would, reports the
// view lifecycle to the view model (created, appearing, appeared on show; disappearing,
// disappeared, destroyed for good on close). Its answers can be set. Main thread only.
class TestPresenter : public IViewPresenter {
public:
    enum class ViewLifecycle { Simulate, None };

    explicit TestPresenter(ViewLifecycle lifecycle = ViewLifecycle::Simulate);

    async::Task<bool> ShowAsync(ViewModelRequest request) override;
    async::Task<bool> CloseAsync(std::shared_ptr<ViewModel> viewModel) override;

    void SetShowAnswer(bool answer) { showAnswer_ = answer; }
    void SetCloseAnswer(bool answer) { closeAnswer_ = answer; }

    const std::vector<ViewModelRequest>& ShowRequests() const { return shown_; }
    const std::vector<std::shared_ptr<ViewModel>>& CloseRequests() const { return closed_; }
    // The screens shown and not closed, oldest first.
    const std::vector<std::shared_ptr<ViewModel>>& Stack() const { return stack_; }

    // The newest shown view model of type T, or null.
    template <typename T> std::shared_ptr<T> LastShown() const
    {
        for (auto it = shown_.rbegin(); it != shown_.rend(); ++it)
            if (auto typed = std::dynamic_pointer_cast<T>(it->Instance))
                return typed;
        return nullptr;
    }

private:
    ViewLifecycle lifecycle_;
    bool showAnswer_ = true;
    bool closeAnswer_ = true;
    std::vector<ViewModelRequest> shown_;
    std::vector<std::shared_ptr<ViewModel>> closed_;
    std::vector<std::shared_ptr<ViewModel>> stack_;
};

} // namespace tavlo::mvvm
