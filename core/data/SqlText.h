#pragma once

#include "platform/base/Guid.h"

#include <optional>
#include <string>

namespace tavlo::data {

// A key as statement text: its 36-character form in quotes. Safe to join into a statement
// because the system itself formats it.
std::string KeyLiteral(const base::Guid& key);

// A LIKE argument that matches `text` anywhere, with '%', '_' and '\' in the text matched
// literally (the statement says ESCAPE '\'). An absent text counts as empty.
std::string ContainsPattern(const std::optional<std::string>& text);

inline constexpr const char* kLikeEscape = " ESCAPE '\\'";

} // namespace tavlo::data
