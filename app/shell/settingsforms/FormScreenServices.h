#pragma once

#include "app/shell/settingsforms/FormServices.h"

namespace tavlo::di {
class ServiceProvider;
}

namespace tavlo::shell {

// The forms' services from the application's container: the colours of the registered
// palette service and the text provider. Either is left out when the container has none.
FormServices FormScreenServicesFrom(di::ServiceProvider& provider);

} // namespace tavlo::shell
