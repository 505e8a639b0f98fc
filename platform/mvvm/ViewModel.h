#pragma once

#include "platform/async/Task.h"
#include "platform/base/Logger.h"
#include "platform/mvvm/AnyValue.h"
#include "platform/mvvm/NotifyObject.h"
#include "platform/mvvm/ResultCompletionSource.h"

#include <any>
#include <memory>
#include <optional>

namespace tavlo::mvvm {

class NavigationService;

// Whether a view went away for good (its screen closed) or only for now.
enum class ViewFinishing { No, Yes };

enum class InitializationState { NotStarted, Running, Completed, Failed };

// The base of every view model. The navigation service builds it through the container, runs
// Prepare (and the parameter's Prepare of the derived bases), starts InitializeAsync without
// waiting (a failure is logged) and hands it to the presenter. The view then reports its
// lifecycle through the View* hooks. Main thread only.
class ViewModel : public NotifyObject, public std::enable_shared_from_this<ViewModel> {
public:
    ViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
              std::shared_ptr<NavigationService> navigationService);
    ~ViewModel() override;

    const std::shared_ptr<base::ILoggerFactory>& LoggerFactory() const { return loggerFactory_; }
    const std::shared_ptr<NavigationService>& Navigation() const { return navigationService_; }
    // Named after the view model's type, created on first use.
    const std::shared_ptr<base::ILogger>& Logger() const;

    bool IsBusy() const { return isBusy_; }
    void SetIsBusy(bool value) { SetProperty(isBusy_, value, "IsBusy"); }

    InitializationState Initialization() const { return initialization_; }

    virtual void Prepare() {}
    virtual async::Task<void> InitializeAsync();
    virtual void ViewCreated() {}
    virtual void ViewAppearing() {}
    virtual void ViewAppeared() {}
    virtual void ViewDisappearing() {}
    virtual void ViewDisappeared() {}
    // Overrides call the base's version first.
    virtual void ViewDestroy(ViewFinishing viewFinishing);

    const PropertyRegistry& Properties() const override;

    // For the navigation layer.
    // Hands the navigation parameter to the parameter base; a plain view model ignores it.
    virtual void PrepareParameter(const std::any& parameter);
    // Completes a pending result with none (no-op without a result).
    virtual void AbandonResult() {}
    // Starts InitializeAsync without waiting; `self` keeps the view model alive meanwhile.
    static void StartInitialize(std::shared_ptr<ViewModel> self);

private:
    std::shared_ptr<base::ILoggerFactory> loggerFactory_;
    std::shared_ptr<NavigationService> navigationService_;
    mutable std::shared_ptr<base::ILogger> logger_;
    bool isBusy_ = false;
    InitializationState initialization_ = InitializationState::NotStarted;
};

// A view model that receives a navigation parameter of type TParameter through Prepare.
template <typename TParameter> class ParameterViewModel : public ViewModel {
public:
    using ParameterType = TParameter;
    using ViewModel::Prepare;
    using ViewModel::ViewModel;
    virtual void Prepare(TParameter parameter) = 0;

    void PrepareParameter(const std::any& parameter) override
    {
        Prepare(detail::ValueAs<TParameter>(parameter, "navigation parameter"));
    }
};

// A view model that closes with a result of type TResult. ResultCompletion is set by the
// navigation that awaits the result; closing with a result fills it, closing without one or
// the view going away for good completes it with none.
template <typename TResult> class ResultViewModel : public ViewModel {
public:
    using ResultType = TResult;
    using ViewModel::ViewModel;

    const std::shared_ptr<ResultCompletionSource<TResult>>& ResultCompletion() const
    {
        return resultCompletion_;
    }
    void SetResultCompletion(std::shared_ptr<ResultCompletionSource<TResult>> completion)
    {
        resultCompletion_ = std::move(completion);
    }

    void ViewDestroy(ViewFinishing viewFinishing) override
    {
        ViewModel::ViewDestroy(viewFinishing);
        if (viewFinishing == ViewFinishing::Yes)
            AbandonResult();
    }
    void AbandonResult() override
    {
        if (resultCompletion_)
            resultCompletion_->TrySetResult(std::nullopt);
    }

private:
    std::shared_ptr<ResultCompletionSource<TResult>> resultCompletion_;
};

// Both: a navigation parameter in, a result out.
template <typename TParameter, typename TResult>
class ParameterResultViewModel : public ResultViewModel<TResult> {
public:
    using ParameterType = TParameter;
    using ResultViewModel<TResult>::ResultViewModel;
    using ViewModel::Prepare;
    virtual void Prepare(TParameter parameter) = 0;

    void PrepareParameter(const std::any& parameter) override
    {
        Prepare(detail::ValueAs<TParameter>(parameter, "navigation parameter"));
    }
};

} // namespace tavlo::mvvm
