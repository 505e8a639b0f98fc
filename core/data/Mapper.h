#pragma once

#include "core/data/MappingProfiles.h"
#include "platform/base/Clock.h"

#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace tavlo::data {

// Turns entities into service models and back, through the mapping profiles (one function per
// direction per entity, listed in MappingProfiles.h). Writing a model stamps its update time
// from the injected clock (UTC) and gives a model without a key a new time-ordered key.
// Thread-safe.
class Mapper {
public:
    explicit Mapper(std::shared_ptr<base::IClock> clock) : clock_(std::move(clock)) {}

    template <typename D, typename S> D Map(const S& source) const
    {
        return MapTo(std::type_identity<D>{}, source, *this);
    }
    // Moves what it can out of a source the caller gives up (a mapping without a moving form
    // copies).
    template <typename D, typename S>
    requires(!std::is_lvalue_reference_v<S> && requires(S && s, const Mapper& m) {
        MapTo(std::type_identity<D>{}, std::move(s), m);
    }) D Map(S&& source)
    const { return MapTo(std::type_identity<D>{}, std::move(source), *this); }
    // None stays none.
    template <typename D, typename S> std::optional<D> Map(const std::optional<S>& source) const
    {
        if (!source)
            return std::nullopt;
        return Map<D>(*source);
    }
    template <typename D, typename S> std::vector<D> MapList(const std::vector<S>& source) const
    {
        std::vector<D> result;
        result.reserve(source.size());
        for (const auto& item : source)
            result.push_back(Map<D>(item));
        return result;
    }
    // Moves what it can out of each element of a list the caller gives up.
    template <typename D, typename S> std::vector<D> MapList(std::vector<S>&& source) const
    {
        std::vector<D> result;
        result.reserve(source.size());
        for (auto& item : source)
            result.push_back(Map<D>(std::move(item)));
        return result;
    }

    base::DateTime Now() const { return clock_->UtcNow(); }
    base::Guid NewKey() const { return base::Guid::NewSequential(); }

private:
    std::shared_ptr<base::IClock> clock_;
};

} // namespace tavlo::data
