#include "core/ingest/SimplePlaylistParser.h"

#include "core/ingest/detail/LineReader.h"
#include "core/ingest/detail/PlaylistMarkers.h"
#include "core/ingest/detail/Text.h"
#include "platform/async/RunOn.h"

#include <array>
#include <fmt/format.h>

namespace tavlo::ingest {

namespace {

// A title that holds one of these is a group header. Tested in this order, case-sensitively.
constexpr std::array<std::string_view, 7> kGroupMarkers = {"---",
                                                           "===",
                                                           "###",
                                                           "***",
                                                           "~~~",
                                                           "\xE2\x96\xAC\xE2\x96\xAC", /* ▬▬ */
                                                           "\xE2\x80\xA2\xE2\x80\xA2" /* •• */};
// Runs of two or more of these are cut out of a header title to leave the group's name.
constexpr std::array<std::string_view, 7> kRemovalTexts = {
    "-", "=", "#", "*", "~", "\xE2\x96\xAC", "\xE2\x80\xA2"};

// Every run of two or more `fragment`s replaced by one space.
void RemoveRuns(std::string& text, std::string_view fragment)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t run = 0;
        while (text.compare(i + run * fragment.size(), fragment.size(), fragment) == 0)
            ++run;
        if (run >= 2) {
            out.push_back(' ');
            i += run * fragment.size();
        } else if (run == 1) {
            out.append(fragment);
            i += fragment.size();
        } else {
            out.push_back(text[i]);
            ++i;
        }
    }
    text = std::move(out);
}

std::string GroupName(std::string_view name, std::int32_t id)
{
    if (!name.empty())
        return std::string(name);
    return fmt::format("{} {}", SimplePlaylistParser::kDefaultGroupName, id);
}

} // namespace

std::optional<std::string> SimplePlaylistParser::GroupHeaderName(std::string_view title)
{
    if (title.empty())
        return std::nullopt;
    bool header = false;
    for (auto marker : kGroupMarkers) {
        if (title.find(marker) != std::string_view::npos) {
            header = true;
            break;
        }
    }
    if (!header)
        return std::nullopt;
    std::string name(title);
    for (auto removal : kRemovalTexts)
        RemoveRuns(name, removal);
    return std::string(detail::Trim(name));
}

std::vector<ParsedGroup> SimplePlaylistParser::Parse(std::istream& stream,
                                                     ParseReport* report) const
{
    using detail::MarkerCase;
    detail::RewindIfSeekable(stream);
    std::vector<ParsedGroup> groups;
    std::int32_t entryCounter = 0;
    std::int32_t nextGroupId = 0;
    ParsedChannel pending;
    ParsedGroup current;
    current.Name = std::string(kDefaultGroupName);
    current.Id = nextGroupId++;

    detail::LineReader reader(stream);
    std::string normalized;
    auto skip = [&](std::string reason) {
        if (report)
            report->Skip(reader.LineNumber(), std::move(reason));
    };
    while (auto raw = reader.Next()) {
        if (report && reader.LastWasDecoded())
            ++report->LinesDecoded;
        const auto line = detail::Trim(*raw);
        // Blank lines and directives such as #EXTVLCOPT may stand between an entry and its
        // address; they must not become the address.
        if (line.empty())
            continue;
        if (detail::StartsWithMarker(line, detail::kHeaderMarker, MarkerCase::Sensitive))
            continue;
        if (detail::StartsWithMarker(line, detail::kEntryMarker, MarkerCase::Sensitive)) {
            const auto split =
                detail::SplitOnMarker(detail::WithoutSpaceAfterHash(line, normalized),
                                      detail::kEntryMarker, MarkerCase::Sensitive);
            if (split.Count == 0) {
                skip("entry line without a payload");
                continue;
            }
            const auto payload = split.First;
            const auto comma = payload.find(',');
            const auto title =
                comma == std::string_view::npos ? payload : payload.substr(comma + 1);
            if (auto name = GroupHeaderName(title)) {
                groups.push_back(std::move(current));
                current = ParsedGroup();
                current.Name = GroupName(*name, nextGroupId);
                current.Id = nextGroupId++;
                entryCounter = 0;
                continue;
            }
            if (!pending.Tag)
                pending.Tag = std::string(detail::kDefaultTag);
            pending.Name = std::string(detail::Trim(title));
            pending.DisplayName = pending.Name;
            continue;
        }
        if (line[0] == '#')
            continue;
        if (!pending.Name || pending.Name->empty()) {
            skip("address line without an entry line before it");
            pending = ParsedChannel();
            continue;
        }
        pending.Url = std::string(line);
        pending.Index = entryCounter++;
        detail::AppendGrowing(current.Channels, std::move(pending));
        pending = ParsedChannel();
    }
    if (report) {
        report->LinesRead = reader.LineNumber();
        for (std::int64_t i = 0; i < reader.OverlongLines(); ++i)
            report->Skip(0, "line longer than the limit");
    }
    groups.push_back(std::move(current));
    return groups;
}

async::Task<std::vector<ParsedGroup>>
SimplePlaylistParser::ParseAsync(std::shared_ptr<std::istream> stream) const
{
    // The parser holds no state, so the work needs nothing of this object.
    auto work = [stream] { return SimplePlaylistParser().Parse(*stream); };
    auto groups = co_await async::RunOnPool(std::move(work));
    co_return groups;
}

} // namespace tavlo::ingest
