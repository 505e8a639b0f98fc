#pragma once

#include "platform/di/ServiceProvider.h"

#include <memory>

namespace tavlo::shell {

// The application's container, for screens, cells and views that look a service up where they
// use it (the palette, above all) and skip what is not registered. Set once at start-up; tests
// set their own. Main thread.
class AppServices {
public:
    static void SetProvider(std::weak_ptr<di::ServiceProvider> provider);
    static std::shared_ptr<di::ServiceProvider> Provider();

    template <typename T> static std::shared_ptr<T> TryResolve()
    {
        auto provider = Provider();
        return provider ? provider->TryResolve<T>() : nullptr;
    }
};

} // namespace tavlo::shell
