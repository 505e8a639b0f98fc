/*
 * Chooses the subtitle of a section row: a known count, zero included, goes to ContentCountText,
 * and only an absent one can reach the no-count text.
 */
#include "app/shell/sections/SectionCountText.h"

#include "core/viewmodels/converters/ContentCountText.h"

namespace tavlo::shell {

std::string SectionCountText(models::ContentKind kind, std::optional<std::int32_t> count,
                             const mvvm::TextProvider* texts)
{
    if (count)
        return viewmodels::ContentCountText(kind, *count, texts);
    if (kind != models::ContentKind::Live || !texts)
        return std::string();
    // A key without a text gives an empty subtitle.
    return texts->TryGetText(std::nullopt, std::nullopt, "NoCountText").value_or(std::string());
}

} // namespace tavlo::shell
