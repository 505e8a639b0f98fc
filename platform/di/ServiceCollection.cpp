/*
 * Gives a new provider a copy of the registrations and builds its eager singletons before
 * returning it.
 */
#include "platform/di/ServiceCollection.h"

namespace tavlo::di {

std::shared_ptr<ServiceProvider> ServiceCollection::Build()
{
    auto provider = std::make_shared<ServiceProvider>(registrations_);
    provider->BuildSingletons();
    return provider;
}

} // namespace tavlo::di
