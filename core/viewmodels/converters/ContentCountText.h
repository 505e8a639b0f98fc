#pragma once

#include "core/models/ContentKind.h"
#include "core/viewmodels/content/ContentCounts.h"
#include "platform/mvvm/TextProvider.h"

#include <cstdint>
#include <string>

namespace tavlo::viewmodels {

// A count in the unit of its content: "1 channel", "2 films", "3 episodes" (a series' entries
// are its episodes). Exactly one takes the singular text, every other count the plural one, as
// in English and German. Without texts the English words are used.
std::string ContentCountText(models::ContentKind kind, std::int32_t count,
                             const mvvm::TextProvider* texts);

// A playlist's contents, kind by kind: "3 channels · 2 films · 3 episodes". Kinds it holds none
// of are left out; a playlist without entries reads "0 channels".
std::string ContentCountsText(const ContentCounts& counts, const mvvm::TextProvider* texts);

} // namespace tavlo::viewmodels
