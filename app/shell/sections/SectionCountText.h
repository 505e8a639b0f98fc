#pragma once

#include "platform/mvvm/TextProvider.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tavlo::shell {

// The subtitle of a section row: "1 channel", "12 channels", or the text for an unknown count
// while the section is still being counted.
std::string SectionCountText(std::optional<std::int32_t> count, const mvvm::TextProvider* texts);

} // namespace tavlo::shell
