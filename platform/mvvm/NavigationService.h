#pragma once

#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/di/ServiceProvider.h"
#include "platform/mvvm/IViewPresenter.h"
#include "platform/mvvm/ViewModel.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace tavlo::mvvm {

// Navigates between view models. A navigation resolves a new view model of the requested type
// from the container (register view models as transients), runs Prepare and the parameter's
// Prepare, starts InitializeAsync and hands the request to the presenter; it answers whether the
// presenter showed it. A navigation for a result completes when that view model closes (with
// its result, or none). A view model type that is not registered throws di::ResolutionError.
// Main thread only. The provider must outlive the service (it owns it as a singleton).
class NavigationService {
public:
    // The presenter is resolved from `provider` (as IViewPresenter) at each request.
    explicit NavigationService(di::ServiceProvider& provider);
    // Keeps `presenter`; a presenter that holds view models then forms a cycle with this service
    // (view models hold it), so prefer the container's presenter outside tests.
    NavigationService(di::ServiceProvider& provider, std::shared_ptr<IViewPresenter> presenter);

    template <typename TViewModel>
    async::Task<bool> NavigateAsync(PresentationBundle bundle = {},
                                    async::CancellationToken token = {})
    {
        return Navigate(Factory<TViewModel>(), std::any(), std::move(bundle), nullptr,
                        std::move(token));
    }

    template <typename TViewModel, typename TParameter>
    async::Task<bool> NavigateAsync(TParameter parameter, PresentationBundle bundle = {},
                                    async::CancellationToken token = {})
    {
        static_assert(std::is_convertible_v<TParameter, typename TViewModel::ParameterType>,
                      "the parameter must suit the view model's parameter type");
        return Navigate(Factory<TViewModel>(),
                        std::any(typename TViewModel::ParameterType(std::move(parameter))),
                        std::move(bundle), nullptr, std::move(token));
    }

    // Completes with the view model's result, or none when it closed without one or was not
    // shown. Throws OperationCanceledError when `token` is cancelled while waiting.
    template <typename TViewModel, typename TResult = typename TViewModel::ResultType>
    async::Task<std::optional<TResult>> NavigateForResultAsync(PresentationBundle bundle = {},
                                                               async::CancellationToken token = {})
    {
        auto completion = std::make_shared<ResultCompletionSource<TResult>>();
        auto shown = Navigate(Factory<TViewModel>(), std::any(), std::move(bundle),
                              Attach<TResult>(completion), token);
        return AwaitResult<TResult>(std::move(shown), std::move(completion), std::move(token));
    }

    template <typename TViewModel, typename TParameter,
              typename TResult = typename TViewModel::ResultType>
    async::Task<std::optional<TResult>> NavigateForResultAsync(TParameter parameter,
                                                               PresentationBundle bundle = {},
                                                               async::CancellationToken token = {})
    {
        auto completion = std::make_shared<ResultCompletionSource<TResult>>();
        auto shown = Navigate(Factory<TViewModel>(),
                              std::any(typename TViewModel::ParameterType(std::move(parameter))),
                              std::move(bundle), Attach<TResult>(completion), token);
        return AwaitResult<TResult>(std::move(shown), std::move(completion), std::move(token));
    }

    // Closes without a result (a pending result completes with none). The view model must be
    // owned by a std::shared_ptr (the container's are).
    async::Task<bool> CloseAsync(ViewModel& viewModel, async::CancellationToken token = {});

    // Closes with `result` (none is allowed), which the awaiting navigation receives.
    template <typename TResult>
    async::Task<bool> CloseAsync(ResultViewModel<TResult>& viewModel,
                                 std::type_identity_t<std::optional<TResult>> result,
                                 async::CancellationToken token = {})
    {
        if (viewModel.ResultCompletion())
            viewModel.ResultCompletion()->TrySetResult(std::move(result));
        return CloseAsync(static_cast<ViewModel&>(viewModel), std::move(token));
    }

private:
    using ViewModelFactory = std::function<std::shared_ptr<ViewModel>(di::ServiceProvider&)>;
    using Attacher = std::function<void(ViewModel&)>;

    template <typename TViewModel> static ViewModelFactory Factory()
    {
        static_assert(std::is_base_of_v<ViewModel, TViewModel>,
                      "navigation targets derive from ViewModel");
        return [](di::ServiceProvider& provider) -> std::shared_ptr<ViewModel> {
            return provider.Resolve<TViewModel>();
        };
    }

    template <typename TResult>
    static Attacher Attach(std::shared_ptr<ResultCompletionSource<TResult>> completion)
    {
        return [completion](ViewModel& viewModel) {
            auto* withResult = dynamic_cast<ResultViewModel<TResult>*>(&viewModel);
            if (withResult == nullptr)
                throw std::logic_error(
                    "a navigation for a result reached a view model without one");
            withResult->SetResultCompletion(completion);
        };
    }

    template <typename TResult>
    static async::Task<std::optional<TResult>>
    AwaitResult(async::Task<bool> shown,
                std::shared_ptr<ResultCompletionSource<TResult>> completion,
                async::CancellationToken token)
    {
        const bool navigated = co_await std::move(shown);
        std::optional<TResult> result;
        if (navigated) {
            auto outcome = co_await completion->WaitAsync(token);
            result = std::move(outcome);
        }
        co_return result;
    }

    async::Task<bool> Navigate(ViewModelFactory factory, std::any parameter,
                               PresentationBundle bundle, Attacher attach,
                               async::CancellationToken token);
    std::shared_ptr<IViewPresenter> Presenter();

    di::ServiceProvider& provider_;
    std::shared_ptr<IViewPresenter> presenter_;
};

} // namespace tavlo::mvvm
