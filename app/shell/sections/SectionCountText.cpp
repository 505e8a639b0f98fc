#include "app/shell/sections/SectionCountText.h"

#include <fmt/format.h>

namespace tavlo::shell {
namespace {

std::string Text(const mvvm::TextProvider* texts, const char* key, const char* fallback)
{
    if (texts) {
        if (auto text = texts->TryGetText(std::nullopt, std::nullopt, key))
            return *text;
    }
    return fallback;
}

} // namespace

std::string SectionCountText(std::optional<std::int32_t> count, const mvvm::TextProvider* texts)
{
    if (!count)
        return Text(texts, "NoCountText", "");
    const char* unit = *count <= 1 ? "SingularUnitText" : "PluralUnitText";
    return fmt::format("{} {}", *count, Text(texts, unit, *count <= 1 ? "channel" : "channels"));
}

} // namespace tavlo::shell
