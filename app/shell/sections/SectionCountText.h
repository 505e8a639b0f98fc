#pragma once

#include "core/models/ContentKind.h"
#include "platform/mvvm/TextProvider.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tavlo::shell {

// The subtitle of a section row: its count in the unit of the list's content ("1 channel",
// "12 films", "3 episodes"). While a section is still being counted a live row shows the
// no-count text and the other rows nothing, since that text speaks of channels.
std::string SectionCountText(models::ContentKind kind, std::optional<std::int32_t> count,
                             const mvvm::TextProvider* texts);

} // namespace tavlo::shell
