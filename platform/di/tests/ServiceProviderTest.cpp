/*
 * Checks the container from registration to resolution: lifetimes, replacement and forwarding,
 * lookup by runtime type, and the errors for missing, circular and failing services. The tests
 * fill a collection, build a provider and resolve from it, or start from an empty provider. A
 * static counter in the fake clock shows when construction happens.
 */
#include "platform/di/ServiceCollection.h"

#include <gtest/gtest.h>

namespace tavlo::di {
namespace {

struct IClock {
    virtual ~IClock() = default;
    virtual int Now() = 0;
};
struct FixedClock : IClock {
    FixedClock() { ++built; }
    int Now() override { return 42; }
    // Shared by the tests in this process, so a test that reads it sets it to zero first.
    static inline int built = 0;
};
struct IGreeter {
    virtual ~IGreeter() = default;
    virtual std::string Greet() = 0;
};
struct Greeter : IGreeter {
    explicit Greeter(std::shared_ptr<IClock> clock) : clock(std::move(clock)) {}
    std::string Greet() override { return "hello at " + std::to_string(clock->Now()); }
    std::shared_ptr<IClock> clock;
};

TEST(ServiceProviderTest, BuildsWithDependenciesAndKeepsSingletons)
{
    FixedClock::built = 0;
    ServiceCollection services;
    services.AddLazySingleton<IClock, FixedClock>();
    // The trailing IClock is the dependency list: the provider resolves it and passes it to
    // Greeter's constructor.
    services.AddTransient<IGreeter, Greeter, IClock>();
    auto provider = services.Build();
    EXPECT_EQ(FixedClock::built, 0); // lazy until asked

    auto first = provider->Resolve<IGreeter>();
    auto second = provider->Resolve<IGreeter>();
    EXPECT_EQ(first->Greet(), "hello at 42");
    EXPECT_NE(first, second);                                            // transient
    EXPECT_EQ(provider->Resolve<IClock>(), provider->Resolve<IClock>()); // singleton
    // Two greeters and two direct lookups shared one clock, so the counter rose only once.
    EXPECT_EQ(FixedClock::built, 1);
}

TEST(ServiceProviderTest, EagerSingletonsAreBuiltWithTheProvider)
{
    FixedClock::built = 0;
    ServiceCollection services;
    services.AddSingleton<IClock, FixedClock>();
    auto provider = services.Build();
    // Nothing has been resolved by the test yet, so the one construction happened inside Build.
    EXPECT_EQ(FixedClock::built, 1);
}

TEST(ServiceProviderTest, InstancesFactoriesForwardsAndRuntimeTypes)
{
    auto clock = std::make_shared<FixedClock>();
    ServiceCollection services;
    services.AddInstance<IClock>(clock);
    services.AddFactory<IGreeter>(Lifetime::LazySingleton, [](ServiceProvider& p) {
        return std::make_shared<Greeter>(p.Resolve<IClock>());
    });
    // Registers Greeter under its own type as well, which gives the forward below something to
    // resolve.
    services.AddLazySingleton<Greeter, Greeter, IClock>();
    services.Forward<IGreeter, Greeter>(); // replaces the factory registration
    auto provider = services.Build();

    EXPECT_EQ(provider->Resolve<IClock>(), clock);
    // The forward itself keeps no instance, but it resolves the lazy singleton each time, so both
    // lookups end at the same object.
    EXPECT_EQ(provider->Resolve<IGreeter>().get(), provider->Resolve<Greeter>().get());
    auto byType = provider->Resolve(std::type_index(typeid(IClock)));
    // The untyped pointer refers to the registered interface, so it must be cast back to IClock
    // and not to the implementation.
    EXPECT_EQ(static_cast<IClock*>(byType.get()), clock.get());
}

TEST(ServiceProviderTest, MissingServiceErrorsNameTheType)
{
    ServiceProvider provider({});
    EXPECT_FALSE(provider.CanResolve<IGreeter>());
    EXPECT_EQ(provider.TryResolve<IGreeter>(), nullptr);
    try {
        provider.Resolve<IGreeter>();
        // Reached only if Resolve did not throw.
        FAIL();
    } catch (const ResolutionError& e) {
        EXPECT_NE(std::string(e.what()).find("IGreeter"), std::string::npos) << e.what();
    }
}

struct IA {
    virtual ~IA() = default;
};
struct IB {
    virtual ~IB() = default;
};
// A needs IB and B needs IA, so neither can be built first.
struct A : IA {
    explicit A(std::shared_ptr<IB>) {}
};
struct B : IB {
    explicit B(std::shared_ptr<IA>) {}
};

TEST(ServiceProviderTest, CircularDependenciesAreReportedWithTheChain)
{
    ServiceCollection services;
    services.AddLazySingleton<IA, A, IB>();
    services.AddLazySingleton<IB, B, IA>();
    // Build succeeds because both services are lazy; the cycle shows only when one of them is
    // resolved.
    auto provider = services.Build();
    try {
        provider->Resolve<IA>();
        FAIL();
    } catch (const CircularDependencyError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("IA -> "), std::string::npos) << message;
        EXPECT_NE(message.find("IB -> "), std::string::npos) << message;
    }
    // The failed attempt unwound the build stack, so this one starts afresh, meets the same cycle
    // and turns it into null.
    EXPECT_EQ(provider->TryResolve<IA>(), nullptr);
}

struct Throwing {
    Throwing() { throw std::runtime_error("no database"); }
};

TEST(ServiceProviderTest, FailingConstructionIsAResolutionError)
{
    ServiceCollection services;
    services.AddLazySingleton<Throwing>();
    auto provider = services.Build();
    // The constructor throws a plain runtime_error, which the provider wraps. No instance is kept
    // after the failure, so TryResolve runs the constructor again and returns null.
    EXPECT_THROW(provider->Resolve<Throwing>(), ResolutionError);
    EXPECT_EQ(provider->TryResolve<Throwing>(), nullptr);
}

} // namespace
} // namespace tavlo::di
