/*
 * Looks services up by type and builds them through their registered factories, which may call
 * back into the provider for their dependencies. Each nested build pushes its type on a per-thread
 * stack, and meeting a type already there is reported as a cycle. Instances are kept in the
 * entries unless the service is transient.
 */
#include "platform/di/ServiceProvider.h"

#include <algorithm>
#include <exception>

namespace tavlo::di {

namespace {

// The services being built on this thread, innermost last, to find cycles.
thread_local std::vector<std::type_index> buildStack;

class BuildScope {
public:
    explicit BuildScope(std::type_index type)
    {
        // The check comes before the push: when it throws, the destructor does not run, so nothing
        // may have been pushed yet. With IA and IB on the stack, asking for IA again gives "IA ->
        // IB -> IA".
        if (std::find(buildStack.begin(), buildStack.end(), type) != buildStack.end()) {
            std::string chain;
            for (const auto& t : buildStack)
                chain += TypeName(t) + " -> ";
            chain += TypeName(type);
            throw CircularDependencyError("circular dependency: " + chain);
        }
        buildStack.push_back(type);
    }
    ~BuildScope() { buildStack.pop_back(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

} // namespace

ServiceProvider::ServiceProvider(std::vector<Registration> registrations)
{
    for (auto& registration : registrations) {
        const auto type = registration.type;
        // A replaced type keeps its first place in the build order and is listed once.
        if (!entries_.contains(type))
            order_.push_back(type);
        // A later registration of the same type replaces the earlier one.
        entries_.insert_or_assign(type, Entry{std::move(registration), nullptr});
    }
}

void ServiceProvider::BuildSingletons()
{
    for (const auto& type : order_)
        if (entries_.at(type).registration.lifetime == Lifetime::Singleton)
            Resolve(type);
}

bool ServiceProvider::CanResolve(std::type_index type) const
{
    return entries_.contains(type);
}

std::shared_ptr<void> ServiceProvider::Resolve(std::type_index type)
{
    // The mutex is recursive because factories resolve their dependencies on this thread while the
    // lock is held.
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(type);
    if (found == entries_.end())
        throw ResolutionError("no service registered for " + TypeName(type));
    auto& entry = found->second;
    // Returned before the cycle check, since a finished instance needs no build.
    if (entry.instance)
        return entry.instance;
    BuildScope scope(type);
    std::shared_ptr<void> instance;
    try {
        instance = entry.registration.factory(*this);
    } catch (const ResolutionError&) {
        // Passed on unwrapped, so the message names the dependency that failed and a cycle keeps
        // its own exception type.
        throw;
    } catch (const std::exception& e) {
        // The cause stays attached, so a caller can tell the user the reason itself.
        std::throw_with_nested(
            ResolutionError("building " + TypeName(type) + " failed: " + e.what()));
    }
    if (!instance)
        throw ResolutionError("the factory of " + TypeName(type) + " returned nothing");
    if (entry.registration.lifetime != Lifetime::Transient)
        entry.instance = instance;
    return instance;
}

std::shared_ptr<void> ServiceProvider::TryResolve(std::type_index type) noexcept
{
    try {
        if (!CanResolve(type))
            return nullptr;
        return Resolve(type);
    } catch (...) {
        return nullptr;
    }
}

} // namespace tavlo::di
