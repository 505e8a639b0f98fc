/*
 * Looks a text up by its normalized form in a table rebuilt per call.
 */
#include "core/app/texts/TextSubstitution.h"

#include "core/app/CoreHelpers.h"

#include <stdexcept>

namespace tavlo::app {

std::map<std::string, std::string> TextSubstitution::CreateMap()
{
    return {{"m3u8", "ts"}};
}

std::string TextSubstitution::Substitute(const std::optional<std::string>& text)
{
    if (!text)
        throw std::invalid_argument("Substitute needs a text, got none");
    const auto map = CreateMap();
    const auto found = map.find(CoreHelpers::NormalizeKeyText(*text));
    // A miss returns the text as given, not the normalized key: " mp4 " keeps its spaces.
    return found != map.end() ? found->second : *text;
}

} // namespace tavlo::app
