/*
 * Turns requests for particular screens into navigations by running the matching route from the
 * set handed in at construction. Single opens pass through one checked helper that hands the
 * route's task straight back, while the two-screen call and the open with a parameter wrap such
 * tasks in small coroutines that drop the answer. The public methods are not coroutines
 * themselves, so a missing route throws from the call and not from the task it would have
 * returned.
 */
#include "core/app/ScreenNavigator.h"

namespace tavlo::app {

namespace {

// Runs both navigations without touching the navigator, so the caller need not keep it alive
// while they run.
async::Task<void> ShowTwo(std::shared_ptr<mvvm::NavigationService> navigation, ScreenRoute first,
                          ScreenRoute second, async::CancellationToken token)
{
    // The token is copied for each route, so one cancellation reaches both navigations. The second
    // route is not called until the first task has finished.
    auto firstOpen = first(*navigation, std::any(), token);
    const bool firstShown = co_await std::move(firstOpen);
    static_cast<void>(firstShown);
    auto secondOpen = second(*navigation, std::any(), token);
    const bool secondShown = co_await std::move(secondOpen);
    static_cast<void>(secondShown);
}

async::Task<void> Discard(async::Task<bool> open)
{
    const bool shown = co_await std::move(open);
    static_cast<void>(shown);
}

} // namespace

ScreenNavigator::ScreenNavigator(std::shared_ptr<mvvm::NavigationService> navigation,
                                 ScreenRoutes routes)
    : navigation_(std::move(navigation)), routes_(std::move(routes))
{
    if (!navigation_)
        throw std::invalid_argument("ScreenNavigator needs a navigation service");
}

async::Task<void> ScreenNavigator::ShowTwoScreensAsync(async::CancellationToken token)
{
    // Both routes are checked before either runs, so a missing second route cannot leave the first
    // screen opened alone.
    if (!routes_.First || !routes_.Second)
        throw std::logic_error("ScreenNavigator has no route for its two screens");
    // The service and both routes are copied into the coroutine's own parameters; references to
    // the members would dangle if the navigator went away between the two opens.
    return ShowTwo(navigation_, routes_.First, routes_.Second, std::move(token));
}

async::Task<void> ScreenNavigator::OpenWithParameterAsync(std::any parameter,
                                                          async::CancellationToken token)
{
    // The open is called before Discard is entered, so an exception it throws at once leaves this
    // call directly.
    return Discard(OpenScreen3Async(std::move(parameter), std::move(token)));
}

async::Task<bool> ScreenNavigator::OpenScreen1Async(std::any parameter,
                                                    async::CancellationToken token)
{
    return Open(routes_.Screen1, std::move(parameter), std::move(token));
}

async::Task<bool> ScreenNavigator::OpenScreen2Async(std::any parameter,
                                                    async::CancellationToken token)
{
    return Open(routes_.Screen2, std::move(parameter), std::move(token));
}

async::Task<bool> ScreenNavigator::OpenScreen3Async(std::any parameter,
                                                    async::CancellationToken token)
{
    return Open(routes_.Screen3, std::move(parameter), std::move(token));
}

async::Task<bool> ScreenNavigator::OpenScreen4Async(std::any parameter,
                                                    async::CancellationToken token)
{
    return Open(routes_.Screen4, std::move(parameter), std::move(token));
}

async::Task<bool> ScreenNavigator::Open(const ScreenRoute& route, std::any parameter,
                                        async::CancellationToken token)
{
    if (!route)
        throw std::logic_error("ScreenNavigator has no route for this screen");
    return route(*navigation_, std::move(parameter), std::move(token));
}

} // namespace tavlo::app
