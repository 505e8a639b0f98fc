#include "core/ingest/AttributePlaylistParser.h"

#include "core/ingest/detail/AttributeScanner.h"
#include "core/ingest/detail/EntryBatch.h"
#include "core/ingest/detail/LineReader.h"
#include "core/ingest/detail/PlaylistLines.h"
#include "core/ingest/detail/PlaylistMarkers.h"
#include "core/ingest/detail/Text.h"
#include "platform/async/RunOn.h"
#include "platform/base/AsciiText.h"

namespace tavlo::ingest {

namespace {

using detail::MarkerCase;

// Where the title begins: after the first ',' outside quotes. When a quote is left open, the
// first ',' after that quote ends the attribute section instead.
std::size_t TitleComma(std::string_view payload)
{
    // Jumps from quote to quote with memchr instead of walking every character: this runs for
    // every entry line.
    std::size_t from = 0;
    std::size_t comma = payload.find(',');
    for (;;) {
        const auto quote = payload.find('"', from);
        if (comma < quote)
            return comma;
        if (quote == std::string_view::npos)
            return std::string_view::npos;
        const auto close = payload.find('"', quote + 1);
        if (close == std::string_view::npos)
            return payload.find(',', quote);
        from = close + 1;
        if (comma < from)
            comma = payload.find(',', from);
    }
}

std::optional<std::string> Present(std::string_view value)
{
    const auto trimmed = detail::Trim(value);
    if (trimmed.empty())
        return std::nullopt;
    return std::string(trimmed);
}

// The first occurrence of each known attribute in the attribute section. `found[i]` tells
// whether attribute i appears at all; `values[i]` is its trimmed value, absent when empty.
struct Attributes {
    std::array<bool, 4> found{};
    std::array<std::optional<std::string>, 4> values;
};

void ReadAttributes(std::string_view section, Attributes& attributes)
{
    std::size_t position = 0;
    while (position < section.size()) {
        const auto match = detail::FindAttribute(section, position);
        if (!match)
            break;
        const auto& names = AttributePlaylistParser::kAttributeNames;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (!attributes.found[i] && match->Name.size() == names[i].size() &&
                base::EqualsIgnoringAsciiCase(match->Name, names[i])) {
                attributes.found[i] = true;
                attributes.values[i] = Present(match->Value);
                break;
            }
        }
        position = match->End;
    }
}

} // namespace

ParsedGroup& AttributePlaylistParser::GetOrCreateGroup(GroupMap& groups, const std::string& name,
                                                       std::int32_t& nextId)
{
    if (auto it = groups.ByName.find(name); it != groups.ByName.end())
        return groups.Groups[it->second];
    ParsedGroup group;
    group.Name = name;
    group.Id = nextId++;
    groups.ByName.emplace(name, groups.Groups.size());
    groups.Groups.push_back(std::move(group));
    return groups.Groups.back();
}

ParsedGroup& AttributePlaylistParser::AddItemToGroup(GroupMap& groups, ParsedChannel entry,
                                                     const std::string& groupName,
                                                     std::int32_t& nextId)
{
    auto& group = GetOrCreateGroup(groups, groupName, nextId);
    entry.Index = group.Channels.empty() ? 0 : group.Channels.back().Index + 1;
    detail::AppendGrowing(group.Channels, std::move(entry));
    return group;
}

void AttributePlaylistParser::Parse(std::istream& stream, PlaylistSink& sink,
                                    ParseReport* report) const
{
    detail::RewindIfSeekable(stream);
    // The groups announced so far by name; nodes of an unordered map stay where they are, so
    // the current group is kept by address.
    struct GroupState {
        std::int32_t Id = 0;
        std::int32_t NextIndex = 0;
    };
    std::unordered_map<std::string, GroupState> groups;
    GroupState* current = nullptr;
    const std::string* currentName = nullptr;
    auto select = [&](const std::string& name) {
        // Playlists list a group's entries together: most entries name the current group.
        if (currentName && *currentName == name)
            return;
        auto [it, added] = groups.try_emplace(name);
        if (added) {
            it->second.Id = static_cast<std::int32_t>(groups.size() - 1);
            ParsedGroup group;
            group.Id = it->second.Id;
            group.Name = name;
            sink.OnGroup(std::move(group));
        }
        current = &it->second;
        currentName = &it->first;
    };

    detail::PlaylistLines lines(stream, MarkerCase::Insensitive, report);
    detail::EntryBatch batch(sink, kBatchSize);
    ParsedChannel pending;
    const std::string defaultGroup(kDefaultGroupName);
    while (const auto line = lines.Next()) {
        if (line->Kind == detail::PlaylistLines::LineKind::Entry) {
            if (line->Fragments != 1) {
                lines.Skip(line->Fragments == 0 ? "entry line without a payload"
                                                : "entry line holding the entry marker twice");
                continue;
            }
            const auto payload = line->Text;
            const auto comma = TitleComma(payload);
            std::optional<std::string_view> title;
            if (comma != std::string_view::npos && comma + 1 < payload.size())
                title = payload.substr(comma + 1);
            auto titleText = [&title]() -> std::optional<std::string> {
                return title ? std::optional<std::string>(std::in_place, *title) : std::nullopt;
            };
            Attributes attributes;
            ReadAttributes(payload.substr(0, comma), attributes);
            auto& values = attributes.values;

            if (attributes.found[0])
                pending.Tag = values[0] ? std::move(values[0]) : std::string(detail::kDefaultTag);
            if (attributes.found[1]) {
                pending.DisplayName = values[1] ? values[1] : titleText();
                pending.Name = values[1] ? std::move(values[1]) : titleText();
            }
            if (attributes.found[2])
                pending.Extra = std::move(values[2]);
            if (attributes.found[3]) {
                // Without a value the entry stays in the current group (or the default one).
                if (values[3])
                    select(*values[3]);
                else if (!current)
                    select(defaultGroup);
            }
            if (!pending.Name || pending.Name->empty()) {
                pending.DisplayName = titleText();
                pending.Name = titleText();
            }
            if (pending.Tag == pending.Name)
                pending.DisplayName = titleText();
            continue;
        }
        if (!pending.Name || pending.Name->empty()) {
            lines.Skip("address line without a named entry line before it");
            pending = ParsedChannel();
            continue;
        }
        if (!current)
            select(defaultGroup);
        pending.Url = std::string(line->Text);
        if (!pending.Tag)
            pending.Tag = std::string(detail::kDefaultTag);
        pending.GroupId = current->Id;
        pending.Index = current->NextIndex++;
        batch.Add(std::move(pending));
        pending = ParsedChannel();
    }
    batch.Flush();
    lines.Finish();
    if (pending.Name)
        lines.Skip("entry line without an address at the end");
}

async::Task<std::vector<ParsedGroup>>
AttributePlaylistParser::ParseAsync(std::shared_ptr<std::istream> stream) const
{
    // The parser holds no state, so the work needs nothing of this object.
    auto work = [stream] { return AttributePlaylistParser().Parse(*stream); };
    auto groups = co_await async::RunOnPool(std::move(work));
    co_return groups;
}

} // namespace tavlo::ingest
