#pragma once

#include "platform/di/ServiceProvider.h"

#include <type_traits>

namespace tavlo::di {

// Registrations by interface type. The implementation is built either from the listed
// dependencies (`AddSingleton<IFoo, Foo, IBar, IBaz>()` builds `Foo(Resolve<IBar>(),
// Resolve<IBaz>())`), from the provider itself when Impl takes a `ServiceProvider&`, by default
// construction, or by a factory function.
class ServiceCollection {
public:
    template <typename I, typename Impl = I, typename... Deps> ServiceCollection& AddSingleton()
    {
        return Add<I>(Lifetime::Singleton, MakeFactory<I, Impl, Deps...>());
    }
    template <typename I, typename Impl = I, typename... Deps> ServiceCollection& AddLazySingleton()
    {
        return Add<I>(Lifetime::LazySingleton, MakeFactory<I, Impl, Deps...>());
    }
    template <typename I, typename Impl = I, typename... Deps> ServiceCollection& AddTransient()
    {
        return Add<I>(Lifetime::Transient, MakeFactory<I, Impl, Deps...>());
    }

    template <typename I>
    ServiceCollection& AddFactory(Lifetime lifetime,
                                  std::function<std::shared_ptr<I>(ServiceProvider&)> factory)
    {
        return Add<I>(lifetime, [factory = std::move(factory)](ServiceProvider& provider) {
            return std::shared_ptr<void>(factory(provider));
        });
    }

    template <typename I> ServiceCollection& AddInstance(std::shared_ptr<I> instance)
    {
        return Add<I>(Lifetime::LazySingleton,
                      [instance](ServiceProvider&) { return std::shared_ptr<void>(instance); });
    }

    // Makes the service registered as `Registered` resolvable as `I` too (the same instance for
    // singletons). `Registered` must derive from `I`.
    template <typename I, typename Registered> ServiceCollection& Forward()
    {
        static_assert(std::is_base_of_v<I, Registered>);
        return Add<I>(Lifetime::Transient, [](ServiceProvider& provider) {
            return std::shared_ptr<void>(std::shared_ptr<I>(provider.Resolve<Registered>()));
        });
    }

    template <typename I> bool Contains() const
    {
        for (const auto& r : registrations_)
            if (r.type == std::type_index(typeid(I)))
                return true;
        return false;
    }

    // Builds the provider and its eager singletons.
    std::shared_ptr<ServiceProvider> Build();

private:
    template <typename I>
    ServiceCollection& Add(Lifetime lifetime,
                           std::function<std::shared_ptr<void>(ServiceProvider&)> factory)
    {
        registrations_.push_back(
            Registration{std::type_index(typeid(I)), lifetime, std::move(factory)});
        return *this;
    }

    template <typename I, typename Impl, typename... Deps>
    static std::function<std::shared_ptr<void>(ServiceProvider&)> MakeFactory()
    {
        static_assert(std::is_base_of_v<I, Impl> || std::is_same_v<I, Impl>,
                      "the implementation must derive from the interface");
        return [](ServiceProvider& provider) -> std::shared_ptr<void> {
            std::shared_ptr<I> instance;
            if constexpr (sizeof...(Deps) > 0)
                instance = std::make_shared<Impl>(provider.Resolve<Deps>()...);
            else if constexpr (std::is_constructible_v<Impl, ServiceProvider&>)
                instance = std::make_shared<Impl>(provider);
            else
                instance = std::make_shared<Impl>();
            return instance;
        };
    }

    std::vector<Registration> registrations_;
};

} // namespace tavlo::di
