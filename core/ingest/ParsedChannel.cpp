#include "core/ingest/ParsedChannel.h"

#include "platform/base/AsciiText.h"

#include <array>
#include <string_view>

namespace tavlo::ingest {

namespace {

// Schemes of addresses a stream player opens directly; tested as prefixes in this order.
constexpr std::array<std::string_view, 5> kUrlPatterns = {"http://", "https://", "rtmp://",
                                                          "rtsp://", "udp://"};

} // namespace

bool ParsedChannel::MatchesUrlPattern() const
{
    if (!Url)
        return false;
    for (auto pattern : kUrlPatterns)
        if (base::StartsWithIgnoringAsciiCase(*Url, pattern))
            return true;
    return false;
}

} // namespace tavlo::ingest
