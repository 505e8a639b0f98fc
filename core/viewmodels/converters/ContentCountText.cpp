/*
 * Turns content counts into text with the right unit. One count selects a pair of text keys and
 * English fallbacks by kind, then singular or plural by number. The playlist summary calls that
 * for each kind with a nonzero count and joins the parts.
 */
#include "core/viewmodels/converters/ContentCountText.h"

#include <fmt/format.h>

#include <utility>
#include <vector>

namespace tavlo::viewmodels {
namespace {

struct CountKeys {
    const char* One;
    const char* Many;
    const char* FallbackOne;
    const char* FallbackMany;
};

CountKeys KeysOf(models::ContentKind kind)
{
    switch (kind) {
    case models::ContentKind::Film:
        return {"FilmCountOne", "FilmCountMany", "{0} film", "{0} films"};
    case models::ContentKind::Series:
        return {"EpisodeCountOne", "EpisodeCountMany", "{0} episode", "{0} episodes"};
    case models::ContentKind::Live:
        break;
    }
    // Live leaves the switch and lands here, as would a value outside the enumeration.
    return {"ChannelCountOne", "ChannelCountMany", "{0} channel", "{0} channels"};
}

constexpr const char* kCountSeparator = " · ";

} // namespace

std::string ContentCountText(models::ContentKind kind, std::int32_t count,
                             const mvvm::TextProvider* texts)
{
    const auto keys = KeysOf(kind);
    const bool one = count == 1;
    // Starts from the English words, so a failed lookup still leaves a usable format.
    std::string format = one ? keys.FallbackOne : keys.FallbackMany;
    if (texts) {
        if (auto text = texts->TryGetText(std::nullopt, std::nullopt, one ? keys.One : keys.Many))
            format = std::move(*text);
    }
    // The format is only known at run time, so fmt checks it here and throws on a malformed text.
    return fmt::format(fmt::runtime(format), count);
}

std::string ContentCountsText(const ContentCounts& counts, const mvvm::TextProvider* texts)
{
    const std::pair<models::ContentKind, std::int32_t> kinds[] = {
        {models::ContentKind::Live, counts.Channels},
        {models::ContentKind::Film, counts.Films},
        {models::ContentKind::Series, counts.Episodes}};
    std::string text;
    for (const auto& [kind, count] : kinds) {
        // With 3 channels, 0 films and 1 episode the result is "3 channels · 1 episode".
        if (count == 0)
            continue;
        if (!text.empty())
            text += kCountSeparator;
        text += ContentCountText(kind, count, texts);
    }
    return text.empty() ? ContentCountText(models::ContentKind::Live, 0, texts) : text;
}

} // namespace tavlo::viewmodels
