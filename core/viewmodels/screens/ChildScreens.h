#pragma once

#include "platform/async/FireAndForget.h"
#include "platform/async/Task.h"
#include "platform/mvvm/NavigationService.h"
#include "platform/mvvm/ViewModel.h"

#include <memory>

namespace tavlo::viewmodels {

// Shows the child screens `TChildren`, in order, each after the one before was shown, without a
// parameter or each with the same one. A child that cannot be shown ends the sequence with its
// failure.
template <typename... TChildren> class ChildScreens {
public:
    static async::Task<void> ShowInTurnAsync(std::shared_ptr<mvvm::NavigationService> navigation)
    {
        co_await ShowFrom<TChildren...>(std::move(navigation));
    }

    template <typename TParameter>
    static async::Task<void> ShowInTurnAsync(std::shared_ptr<mvvm::NavigationService> navigation,
                                             TParameter parameter)
    {
        co_await ShowFrom<TParameter, TChildren...>(std::move(navigation), std::move(parameter));
    }

private:
    template <typename TFirst, typename... TRest>
    static async::Task<void> ShowFrom(std::shared_ptr<mvvm::NavigationService> navigation)
    {
        co_await navigation->template NavigateAsync<TFirst>();
        if constexpr (sizeof...(TRest) > 0)
            co_await ShowFrom<TRest...>(std::move(navigation));
    }

    template <typename TParameter, typename TFirst, typename... TRest>
    static async::Task<void> ShowFrom(std::shared_ptr<mvvm::NavigationService> navigation,
                                      TParameter parameter)
    {
        co_await navigation->template NavigateAsync<TFirst>(parameter);
        if constexpr (sizeof...(TRest) > 0)
            co_await ShowFrom<TParameter, TRest...>(std::move(navigation), std::move(parameter));
    }
};

// The part of a host screen that shows its child screens once: a host calls ShowFor from its
// view-appearing hook; once a round has shown every child, later calls do nothing. A round that
// fails is logged and the next call tries again. Lives inside its host (main thread only).
template <typename... TChildren> class ChildScreensOnce {
public:
    bool Shown() const { return shown_; }

    void ShowFor(mvvm::ViewModel& host)
    {
        if (shown_)
            return;
        async::FireAndForget(ShowAsync(host.weak_from_this(), this, host.Navigation()),
                             host.Logger());
    }

private:
    static async::Task<void> ShowAsync(std::weak_ptr<mvvm::ViewModel> host, ChildScreensOnce* self,
                                       std::shared_ptr<mvvm::NavigationService> navigation)
    {
        co_await ChildScreens<TChildren...>::ShowInTurnAsync(std::move(navigation));
        // The state lives inside the host: touch it only while the host does.
        if (host.lock())
            self->shown_ = true;
    }

    bool shown_ = false;
};

} // namespace tavlo::viewmodels
