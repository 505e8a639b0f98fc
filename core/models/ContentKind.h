#pragma once

#include <cstdint>

namespace tavlo::models {

// The three kinds of playlist content; stored and compared as their integer values.
enum class ContentKind : std::int32_t { Live = 0, Film = 1, Series = 2 };

constexpr std::int32_t ToInt(ContentKind kind)
{
    return static_cast<std::int32_t>(kind);
}

} // namespace tavlo::models
