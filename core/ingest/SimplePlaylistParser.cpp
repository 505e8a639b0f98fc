/*
 * Turns a playlist into groups and channels in one pass over its lines. An entry line either opens
 * a new group, when its title is a header, or fills a pending channel that the next address line
 * completes. Groups go straight to the sink while channels pass through a batch, so GroupId, not
 * order of arrival, ties a channel to its group.
 */
#include "core/ingest/SimplePlaylistParser.h"

#include "core/ingest/detail/EntryBatch.h"
#include "core/ingest/detail/LineReader.h"
#include "core/ingest/detail/PlaylistLines.h"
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
        // The position never passes the end of the text, because it advances only over full
        // matches; at the end the comparison is with an empty string and stops the loop.
        while (text.compare(i + run * fragment.size(), fragment.size(), fragment) == 0)
            ++run;
        if (run >= 2) {
            out.push_back(' ');
            i += run * fragment.size();
        } else if (run == 1) {
            // A lone fragment belongs to the name, so the hyphen in "Sci-Fi" survives.
            out.append(fragment);
            i += fragment.size();
        } else {
            out.push_back(text[i]);
            ++i;
        }
    }
    text = std::move(out);
}

// A header made of markers alone, such as "=====", leaves an empty name; with id 3 it becomes
// "Channels 3".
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
    // "----- News -----" has each run turned into a space, and the trim below leaves "News". Other
    // marker kinds in the same title are removed by their own pass.
    for (auto removal : kRemovalTexts)
        RemoveRuns(name, removal);
    return std::string(detail::Trim(name));
}

void SimplePlaylistParser::Parse(std::istream& stream, PlaylistSink& sink,
                                 ParseReport* report) const
{
    detail::RewindIfSeekable(stream);
    std::int32_t entryCounter = 0;
    std::int32_t nextGroupId = 0;
    std::int32_t currentGroupId = 0;
    auto announce = [&](std::string name) {
        ParsedGroup group;
        group.Name = std::move(name);
        // Ids count up from 0 in order of appearance, and a repeated name still gets a new id. The
        // entry counter restarts, so Index is a position within the group.
        group.Id = currentGroupId = nextGroupId++;
        entryCounter = 0;
        sink.OnGroup(std::move(group));
    };
    // Announced before any line is read, so even an empty playlist yields this group, with id 0.
    announce(std::string(kDefaultGroupName));

    detail::PlaylistLines lines(stream, detail::MarkerCase::Sensitive, report);
    detail::EntryBatch batch(sink, kBatchSize);
    ParsedChannel pending;
    while (const auto line = lines.Next()) {
        if (line->Kind == detail::PlaylistLines::LineKind::Entry) {
            if (line->Fragments == 0) {
                lines.Skip("entry line without a payload");
                continue;
            }
            const auto payload = line->Text;
            // Only the first comma splits: "-1,News, Late" gives the title "News, Late". Without a
            // comma the whole payload is the title.
            const auto comma = payload.find(',');
            const auto title =
                comma == std::string_view::npos ? payload : payload.substr(comma + 1);
            if (auto name = GroupHeaderName(title)) {
                // nextGroupId is read before announce advances it, so a fallback name carries the
                // id its group receives.
                announce(GroupName(*name, nextGroupId));
                continue;
            }
            if (!pending.Tag)
                pending.Tag = std::string(detail::kDefaultTag);
            pending.Name = std::string(detail::Trim(title));
            pending.DisplayName = pending.Name;
            continue;
        }
        // Also catches an entry whose title was blank, and a second address after one entry, since
        // the pending channel is reset once it is used.
        if (!pending.Name || pending.Name->empty()) {
            lines.Skip("address line without an entry line before it");
            pending = ParsedChannel();
            continue;
        }
        pending.Url = std::string(line->Text);
        pending.GroupId = currentGroupId;
        pending.Index = entryCounter++;
        batch.Add(std::move(pending));
        // The move leaves the old object's contents unspecified, so a fresh one is needed before
        // the next entry.
        pending = ParsedChannel();
    }
    // Hands over the last, partly filled batch, which would otherwise not be sent explicitly.
    batch.Flush();
    lines.Finish();
}

async::Task<std::vector<ParsedGroup>>
SimplePlaylistParser::ParseAsync(std::shared_ptr<std::istream> stream) const
{
    // The parser holds no state, so the work needs nothing of this object.
    auto work = [stream] { return SimplePlaylistParser().Parse(*stream); };
    // The closure shares ownership of the stream, so it outlives the parse even if the caller lets
    // go of it.
    auto groups = co_await async::RunOnPool(std::move(work));
    co_return groups;
}

} // namespace tavlo::ingest
