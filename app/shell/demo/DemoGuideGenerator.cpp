/*
 * Builds the whole guide as one XML string: first every channel, then each channel's programmes,
 * tied to it by the same escaped id. Generate steps from the start of the day in fixed lengths and
 * has GuideTime write both ends of each programme. It reads no clock and keeps no state, so equal
 * input gives equal text.
 */
#include "app/shell/demo/DemoGuideGenerator.h"

#include <array>
#include <ctime>
#include <fmt/format.h>

namespace tavlo::shell {

namespace {

// The shows the demo's channels take turns with; each channel starts at its own place in the
// list so two channels rarely show the same title at once.
constexpr std::array<const char*, 8> kShows = {
    "Morning Headlines", "Weather Watch", "City Stories",     "Match Highlights",
    "Studio Sessions",   "Nature Hour",   "Evening Bulletin", "Late Night Mix"};

// Looks at each input character once, so the ampersand of an inserted entity is not escaped again.
// Apostrophes pass unchanged, which is enough because the attributes here use double quotes.
std::string EscapeXml(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

std::string DemoGuideGenerator::GuideTime(base::DateTime utc)
{
    const std::time_t seconds = static_cast<std::time_t>(utc.ToUnixSeconds());
    std::tm parts{};
    ::gmtime_r(&seconds, &parts);
    // tm_year counts from 1900 and tm_mon from 0, so 100 and 0 are written as 2000 and 01.
    return fmt::format("{:04}{:02}{:02}{:02}{:02}{:02} +0000", parts.tm_year + 1900,
                       parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
}

std::string DemoGuideGenerator::Generate(const std::vector<DemoGuideChannel>& channels,
                                         base::DateTime dayStart) const
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv generator-info-name=\"Tavlo "
                      "demo\">\n";
    for (const auto& channel : channels)
        xml += fmt::format("  <channel id=\"{}\">\n    <display-name>{}</display-name>\n  "
                           "</channel>\n",
                           EscapeXml(channel.id), EscapeXml(channel.name));
    const auto length = base::TimeSpan::FromMinutes(kProgrammeMinutes);
    const auto end = dayStart.AddDays(kCoveredDays);
    for (std::size_t c = 0; c < channels.size(); ++c) {
        // Channels 0, 1, 2 and 3 start at shows 0, 3, 6 and 1 (9 % 8). As 3 and 8 share no factor,
        // eight channels in a row all start differently; the ninth starts at 0 again.
        std::size_t show = (c * 3) % kShows.size();
        // The end is excluded: two days of 30 minutes give 96 programmes, the last starting half
        // an hour before the end. Each stop equals the next start, so there are no gaps.
        for (auto start = dayStart; start < end; start = start + length) {
            const std::string title = kShows[show];
            show = (show + 1) % kShows.size();
            xml += fmt::format(
                "  <programme start=\"{}\" stop=\"{}\" channel=\"{}\">\n    <title "
                "lang=\"en\">{}</title>\n    <desc lang=\"en\">{} on {}.</desc>\n  </programme>\n",
                GuideTime(start), GuideTime(start + length), EscapeXml(channels[c].id),
                EscapeXml(title), EscapeXml(title), EscapeXml(channels[c].name));
        }
    }
    xml += "</tv>\n";
    return xml;
}

} // namespace tavlo::shell
