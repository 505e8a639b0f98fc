/*
 * Looks up the start service when the application starts, launches it without awaiting it, and
 * answers false if none is registered.
 */
#include "core/app/CoreApplication.h"

#include "core/app/CoreServices.h"
#include "platform/async/FireAndForget.h"

#include <stdexcept>

namespace tavlo::app {

namespace {

// Takes the provider by value, so the coroutine keeps it alive even if the CoreApplication is
// destroyed first.
async::Task<bool> Startup(std::shared_ptr<di::ServiceProvider> provider)
{
    const auto start = provider->TryResolve<IStartService>();
    if (!start)
        co_return false;
    async::FireAndForget(start->StartAsync());
    co_return true;
}

} // namespace

CoreApplication::CoreApplication(std::shared_ptr<di::ServiceProvider> provider)
    : provider_(std::move(provider))
{
    if (!provider_)
        throw std::invalid_argument("CoreApplication needs the service provider");
}

async::Task<bool> CoreApplication::StartupAsync()
{
    return Startup(provider_);
}

} // namespace tavlo::app
