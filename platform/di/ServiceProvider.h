#pragma once

#include "platform/di/ResolutionError.h"
#include "platform/di/TypeName.h"

#include <functional>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace tavlo::di {

class ServiceProvider;

enum class Lifetime {
    Singleton,     // built when the provider is built, in registration order
    LazySingleton, // built on first resolution
    Transient,     // built on every resolution
};

struct Registration {
    std::type_index type;
    Lifetime lifetime;
    std::function<std::shared_ptr<void>(ServiceProvider&)> factory;
};

// Resolves services registered on a ServiceCollection. Thread-safe.
class ServiceProvider {
public:
    explicit ServiceProvider(std::vector<Registration> registrations);
    ServiceProvider(const ServiceProvider&) = delete;
    ServiceProvider& operator=(const ServiceProvider&) = delete;

    // Throws ResolutionError naming the type when it is not registered or cannot be built.
    template <typename I> std::shared_ptr<I> Resolve()
    {
        return std::static_pointer_cast<I>(Resolve(std::type_index(typeid(I))));
    }
    // Null when the type is not registered or cannot be built; never throws.
    template <typename I> std::shared_ptr<I> TryResolve() noexcept
    {
        return std::static_pointer_cast<I>(TryResolve(std::type_index(typeid(I))));
    }
    template <typename I> bool CanResolve() const { return CanResolve(std::type_index(typeid(I))); }

    // By runtime type, for registries that know their types only as values. The pointer points
    // at the registered interface type.
    std::shared_ptr<void> Resolve(std::type_index type);
    std::shared_ptr<void> TryResolve(std::type_index type) noexcept;
    bool CanResolve(std::type_index type) const;

    // Builds the eager singletons; called by ServiceCollection::Build.
    void BuildSingletons();

private:
    struct Entry {
        Registration registration;
        std::shared_ptr<void> instance;
    };

    std::unordered_map<std::type_index, Entry> entries_;
    std::vector<std::type_index> order_;
    std::recursive_mutex mutex_;
};

} // namespace tavlo::di
