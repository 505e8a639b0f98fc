/*
 * Tells the playlist kind by splitting the first non-blank lines at spaces and looking for a known
 * attribute name among the pieces. One hit settles it as the attribute kind; without a hit the
 * simple kind is the fallback.
 */
#include "core/ingest/PlaylistFormatDetector.h"

#include "core/ingest/AttributePlaylistParser.h"
#include "core/ingest/Regex.h"
#include "core/ingest/detail/LineReader.h"

#include <algorithm>
#include <string>

namespace tavlo::ingest {

namespace {

// Cuts the value off an attribute token: `tvg-id="abc"` and `tvg-id=` become `tvg-id`.
const Regex& TokenExpression()
{
    static const Regex expression(R"(=.*$)", RegexOptions::None);
    return expression;
}

bool IsAttributeName(std::string_view token)
{
    const auto& names = AttributePlaylistParser::kAttributeNames;
    return std::find(names.begin(), names.end(), token) != names.end();
}

} // namespace

bool PlaylistFormatDetector::DetectKind(std::istream& stream,
                                        std::optional<std::int32_t>& kind) const
{
    detail::RewindIfSeekable(stream);
    detail::LineReader reader(stream);
    const auto& expression = TokenExpression();
    RegexMatch match(expression);
    int counted = 0;
    bool seen = false;
    while (counted < kLinesToRead) {
        const auto line = reader.Next();
        if (!line)
            break;
        bool anyFragment = false;
        std::size_t position = 0;
        while (position < line->size()) {
            // With no further space, find returns npos and min turns it into the line's length, so
            // the last piece ends there and the loop stops.
            const auto end = std::min(line->find(' ', position), line->size());
            auto fragment = line->substr(position, end - position);
            position = end + 1;
            if (fragment.empty())
                continue;
            anyFragment = true;
            // A quoted value may itself be split: tvg-id="a b" yields tvg-id="a and b", and
            // cutting the first at its equals sign still leaves tvg-id.
            if (expression.Search(fragment, 0, match))
                fragment = fragment.substr(0, match.Begin());
            if (IsAttributeName(fragment)) {
                kind = kAttributePlaylistKind;
                return true;
            }
        }
        // Blank lines do not use up the limit, so more than kLinesToRead lines may be read.
        if (!anyFragment)
            continue;
        seen = true;
        ++counted;
    }
    if (!seen) {
        kind.reset();
        return false;
    }
    kind = kSimplePlaylistKind;
    return true;
}

} // namespace tavlo::ingest
