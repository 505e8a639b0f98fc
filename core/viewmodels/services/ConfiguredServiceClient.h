#pragma once

#include "net/ApiClient.h"
#include "platform/di/ServiceProvider.h"

#include <memory>

namespace tavlo::viewmodels {

// The client of the system's REST service named by the "service.address" preference.
class ConfiguredServiceClient {
public:
    // None when the preference is unset or blank: a desktop has a service only where the user
    // or whoever deployed the application configured one.
    static std::shared_ptr<net::IApiClient> Create(di::ServiceProvider& provider);
};

} // namespace tavlo::viewmodels
