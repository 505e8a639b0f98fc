#include "core/ingest/ParsedChannel.h"

#include <array>
#include <string_view>

namespace tavlo::ingest {

namespace {

// Schemes of addresses a stream player opens directly; tested as prefixes in this order.
constexpr std::array<std::string_view, 5> kUrlPatterns = {"http://", "https://", "rtmp://",
                                                          "rtsp://", "udp://"};

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

} // namespace

bool ParsedChannel::MatchesUrlPattern() const
{
    if (!Url)
        return false;
    for (auto pattern : kUrlPatterns)
        if (StartsWithIgnoringCase(*Url, pattern))
            return true;
    return false;
}

} // namespace tavlo::ingest
