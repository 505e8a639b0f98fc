#include "core/ingest/AttributePlaylistParser.h"

#include "core/ingest/detail/AttributeScanner.h"
#include "core/ingest/detail/ByteSearch.h"
#include "core/ingest/detail/EntryBatch.h"
#include "core/ingest/detail/LineReader.h"
#include "core/ingest/detail/PlaylistLines.h"
#include "core/ingest/detail/PlaylistMarkers.h"
#include "core/ingest/detail/Text.h"
#include "platform/async/RunOn.h"

namespace tavlo::ingest {

namespace {

using detail::MarkerCase;
using OptionalText = std::optional<std::string_view>;

// Where the title begins: after the first ',' outside quotes. When a quote is left open, the
// first ',' after that quote ends the attribute section instead.
std::size_t TitleComma(std::string_view payload)
{
    // Jumps from one ',' or '"' to the next instead of walking every character: this runs for
    // every entry line.
    const char* text = payload.data();
    const auto size = payload.size();
    std::size_t from = 0;
    for (;;) {
        const auto found = detail::FindEitherByte(text, from, size, ',', '"');
        if (found == size)
            return std::string_view::npos;
        if (text[found] == ',')
            return found;
        const auto close = detail::FindByte(text, found + 1, size, '"');
        if (close == size) {
            const auto comma = detail::FindByte(text, found, size, ',');
            return comma == size ? std::string_view::npos : comma;
        }
        from = close + 1;
    }
}

OptionalText Present(std::string_view value)
{
    const auto trimmed = detail::Trim(value);
    if (trimmed.empty())
        return std::nullopt;
    return trimmed;
}

// Which of the known attributes the name is, regardless of case; the number of names when none.
std::size_t KnownAttribute(std::string_view name)
{
    const auto& names = AttributePlaylistParser::kAttributeNames;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (name.size() != names[i].size())
            continue;
        // Names hold letters, digits and `_.:-` only (see FindAttribute), and the known ones
        // lower-case letters and '-': setting bit 5 lowers a letter and turns no other name
        // character into a letter or '-', so one OR per byte compares without regard to case.
        bool same = true;
        for (std::size_t j = 0; j < name.size() && same; ++j)
            same = static_cast<char>(name[j] | 0x20) == names[i][j];
        if (same)
            return i;
    }
    return names.size();
}

// The first occurrence of each known attribute in the attribute section. `found[i]` tells
// whether attribute i appears at all; `values[i]` is its trimmed value (a view into the
// section), absent when empty.
struct Attributes {
    std::array<bool, 4> found{};
    std::array<OptionalText, 4> values;
};

void ReadAttributes(std::string_view section, Attributes& attributes)
{
    std::size_t position = 0;
    while (position < section.size()) {
        const auto match = detail::FindAttribute(section, position);
        if (!match)
            break;
        const auto i = KnownAttribute(match->Name);
        if (i < attributes.found.size() && !attributes.found[i]) {
            attributes.found[i] = true;
            attributes.values[i] = Present(match->Value);
        }
        position = match->End;
    }
}

// A text of the entry being read, present or absent. Its storage is kept from entry to entry:
// the line it comes from is gone once the address line is read.
class PendingText {
public:
    void Set(OptionalText value)
    {
        present_ = value.has_value();
        if (value)
            text_.assign(*value);
    }
    void Clear() { present_ = false; }
    OptionalText Get() const { return present_ ? OptionalText(text_) : std::nullopt; }
    bool IsPresent() const { return present_; }
    bool IsAbsentOrEmpty() const { return !present_ || text_.empty(); }

private:
    bool present_ = false;
    std::string text_;
};

// What the entry lines so far said about the next entry.
struct PendingEntry {
    PendingText Name;
    PendingText Tag;
    PendingText DisplayName;
    PendingText Extra;

    void Clear()
    {
        Name.Clear();
        Tag.Clear();
        DisplayName.Clear();
        Extra.Clear();
    }
};

// Looks group names up by view, without making a string of each entry's group name.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const
    {
        return std::hash<std::string_view>()(name);
    }
};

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
    std::unordered_map<std::string, GroupState, NameHash, std::equal_to<>> groups;
    GroupState* current = nullptr;
    const std::string* currentName = nullptr;
    auto select = [&](std::string_view name) {
        // Playlists list a group's entries together: most entries name the current group.
        if (currentName && *currentName == name)
            return;
        auto it = groups.find(name);
        if (it == groups.end()) {
            it = groups.emplace(std::string(name), GroupState()).first;
            it->second.Id = static_cast<std::int32_t>(groups.size() - 1);
            ParsedGroup group;
            group.Id = it->second.Id;
            group.Name = it->first;
            sink.OnGroup(std::move(group));
        }
        current = &it->second;
        currentName = &it->first;
    };

    detail::PlaylistLines lines(stream, MarkerCase::Insensitive, report);
    detail::EntryBatch batch(sink, kBatchSize);
    PendingEntry pending;
    while (const auto line = lines.Next()) {
        if (line->Kind == detail::PlaylistLines::LineKind::Entry) {
            if (line->Fragments != 1) {
                lines.Skip(line->Fragments == 0 ? "entry line without a payload"
                                                : "entry line holding the entry marker twice");
                continue;
            }
            const auto payload = line->Text;
            const auto comma = TitleComma(payload);
            OptionalText title;
            if (comma != std::string_view::npos && comma + 1 < payload.size())
                title = payload.substr(comma + 1);
            Attributes attributes;
            ReadAttributes(payload.substr(0, comma), attributes);
            const auto& values = attributes.values;

            if (attributes.found[0])
                pending.Tag.Set(values[0] ? values[0] : detail::kDefaultTag);
            if (attributes.found[1]) {
                pending.DisplayName.Set(values[1] ? values[1] : title);
                pending.Name.Set(values[1] ? values[1] : title);
            }
            if (attributes.found[2])
                pending.Extra.Set(values[2]);
            if (attributes.found[3]) {
                // Without a value the entry stays in the current group (or the default one).
                if (values[3])
                    select(*values[3]);
                else if (!current)
                    select(kDefaultGroupName);
            }
            if (pending.Name.IsAbsentOrEmpty()) {
                pending.DisplayName.Set(title);
                pending.Name.Set(title);
            }
            if (pending.Tag.Get() == pending.Name.Get())
                pending.DisplayName.Set(title);
            continue;
        }
        if (pending.Name.IsAbsentOrEmpty()) {
            lines.Skip("address line without a named entry line before it");
            pending.Clear();
            continue;
        }
        if (!current)
            select(kDefaultGroupName);
        auto& entry = batch.Next();
        entry.GroupId = current->Id;
        entry.Index = current->NextIndex++;
        detail::SetText(entry.Url, line->Text);
        detail::SetText(entry.Name, pending.Name.Get());
        detail::SetText(entry.DisplayName, pending.DisplayName.Get());
        detail::SetText(entry.Tag, pending.Tag.IsPresent() ? pending.Tag.Get()
                                                           : OptionalText(detail::kDefaultTag));
        detail::SetText(entry.Extra, pending.Extra.Get());
        batch.Commit();
        pending.Clear();
    }
    batch.Flush();
    lines.Finish();
    if (pending.Name.IsPresent())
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
