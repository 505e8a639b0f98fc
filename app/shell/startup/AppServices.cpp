/*
 * Keeps one process-wide weak reference to the container in a function-local static, so Provider()
 * answers null before it is set and after the container is gone.
 */
#include "app/shell/startup/AppServices.h"

namespace tavlo::shell {

namespace {
std::weak_ptr<di::ServiceProvider>& Stored()
{
    static std::weak_ptr<di::ServiceProvider> provider;
    return provider;
}
} // namespace

void AppServices::SetProvider(std::weak_ptr<di::ServiceProvider> provider)
{
    Stored() = std::move(provider);
}

std::shared_ptr<di::ServiceProvider> AppServices::Provider()
{
    return Stored().lock();
}

} // namespace tavlo::shell
