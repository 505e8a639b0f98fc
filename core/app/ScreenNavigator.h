#pragma once

#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/di/TypeName.h"
#include "platform/mvvm/NavigationService.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

namespace tavlo::app {

// One navigation the navigator can make: to a fixed view-model type, with the parameter given
// (empty for screens without one). The screens live above this layer, so the application hands
// the navigator its routes (RouteTo / RouteWithParameter) when it registers it.
using ScreenRoute = std::function<async::Task<bool>(mvvm::NavigationService&, std::any parameter,
                                                    async::CancellationToken token)>;

struct ScreenRoutes {
    // The two screens that ShowTwoScreensAsync opens, in this order.
    ScreenRoute First;
    ScreenRoute Second;
    ScreenRoute Screen1;
    ScreenRoute Screen2;
    ScreenRoute Screen3;
    ScreenRoute Screen4;
};

// A route to a view model without parameter.
template <typename TViewModel> ScreenRoute RouteTo()
{
    return [](mvvm::NavigationService& navigation, std::any,
              async::CancellationToken token) -> async::Task<bool> {
        return navigation.NavigateAsync<TViewModel>(mvvm::PresentationBundle{}, std::move(token));
    };
}

// A route to a view model that takes its parameter; a parameter of another type throws
// std::invalid_argument naming the view model.
template <typename TViewModel> ScreenRoute RouteWithParameter()
{
    return [](mvvm::NavigationService& navigation, std::any parameter,
              async::CancellationToken token) -> async::Task<bool> {
        using Parameter = typename TViewModel::ParameterType;
        auto* value = std::any_cast<Parameter>(&parameter);
        if (value == nullptr)
            throw std::invalid_argument("the navigation to " + di::TypeName<TViewModel>() +
                                        " needs a parameter of type " + di::TypeName<Parameter>());
        return navigation.NavigateAsync<TViewModel>(std::move(*value), mvvm::PresentationBundle{},
                                                    std::move(token));
    };
}

// Opens a fixed set of screens through the navigation service. Each open answers whether the
// navigation took place; failures of the navigation service pass through. Main thread only.
class ScreenNavigator {
public:
    ScreenNavigator(std::shared_ptr<mvvm::NavigationService> navigation, ScreenRoutes routes);
    virtual ~ScreenNavigator() = default;

    // Kept for the caller; the navigator does not read them.
    virtual std::any StoredReference() const { return storedReference_; }
    virtual void SetStoredReference(std::any value) { storedReference_ = std::move(value); }
    virtual std::int32_t StoredNumber() const { return storedNumber_; }
    virtual void SetStoredNumber(std::int32_t value) { storedNumber_ = value; }

    virtual void NoOp() {}

    // Opens the first screen and then, whatever it answered, the second. A failure of the first
    // ends the call before the second is tried.
    virtual async::Task<void> ShowTwoScreensAsync(async::CancellationToken token);
    // Opens screen 3 through the (overridable) OpenScreen3Async.
    virtual async::Task<void> OpenWithParameterAsync(std::any parameter,
                                                     async::CancellationToken token);

    virtual async::Task<bool> OpenScreen1Async(std::any parameter, async::CancellationToken token);
    virtual async::Task<bool> OpenScreen2Async(std::any parameter, async::CancellationToken token);
    virtual async::Task<bool> OpenScreen3Async(std::any parameter, async::CancellationToken token);
    virtual async::Task<bool> OpenScreen4Async(std::any parameter, async::CancellationToken token);

private:
    async::Task<bool> Open(const ScreenRoute& route, std::any parameter,
                           async::CancellationToken token);

    std::shared_ptr<mvvm::NavigationService> navigation_;
    ScreenRoutes routes_;
    std::any storedReference_;
    std::int32_t storedNumber_ = 0;
};

} // namespace tavlo::app
