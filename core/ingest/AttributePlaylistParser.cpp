#include "core/ingest/AttributePlaylistParser.h"

#include "core/ingest/detail/AttributeScanner.h"
#include "core/ingest/detail/ByteSearch.h"
#include "core/ingest/detail/EntryBatch.h"
#include "core/ingest/detail/LineReader.h"
#include "core/ingest/detail/PlaylistLines.h"
#include "core/ingest/detail/PlaylistMarkers.h"
#include "core/ingest/detail/Text.h"
#include "platform/async/RunOn.h"

#include <cstdint>
#include <cstring>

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

// Whether the word at `name`, with bit 5 of every byte set, equals the word at `known`.
template <typename Word> bool FoldedWordEquals(const char* name, const char* known)
{
    Word a;
    Word b;
    std::memcpy(&a, name, sizeof a);
    std::memcpy(&b, known, sizeof b);
    return (a | static_cast<Word>(0x2020202020202020ull)) == b;
}

// Whether the attribute name is the known (lower-case) one, regardless of case. Names hold
// letters, digits and `_.:-` only (see FindAttribute), the known ones lower-case letters and
// '-': setting bit 5 lowers a letter and turns no other name character into a letter or '-',
// so one OR per byte compares without regard to case; whole words are compared at once, the
// last one overlapping the one before.
bool IsName(std::string_view name, std::string_view known)
{
    const auto size = name.size();
    if (size != known.size())
        return false;
    const char* a = name.data();
    const char* b = known.data();
    if (size >= 8) {
        for (std::size_t i = 0; i + 8 < size; i += 8)
            if (!FoldedWordEquals<std::uint64_t>(a + i, b + i))
                return false;
        return FoldedWordEquals<std::uint64_t>(a + size - 8, b + size - 8);
    }
    if (size >= 4)
        return FoldedWordEquals<std::uint32_t>(a, b) &&
               FoldedWordEquals<std::uint32_t>(a + size - 4, b + size - 4);
    for (std::size_t i = 0; i < size; ++i)
        if (static_cast<char>(a[i] | 0x20) != b[i])
            return false;
    return true;
}

// Which of the known attributes the name is; the number of names when none.
std::size_t KnownAttribute(std::string_view name)
{
    const auto& names = AttributePlaylistParser::kAttributeNames;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (IsName(name, names[i]))
            return i;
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

// The entry being read, written straight into its place in the batch. That place holds an
// entry of an earlier batch, so whether a text is present is kept here until the address line
// completes the entry.
class PendingEntry {
public:
    enum class Text { Name, Tag, DisplayName, Extra };
    static constexpr std::size_t kTextCount = 4;

    explicit PendingEntry(detail::EntryBatch& batch) : batch_(batch), entry_(&batch.Next()) {}

    void Set(Text text, OptionalText value)
    {
        present_[Slot(text)] = value.has_value();
        if (value)
            detail::SetText(Field(text), value);
    }
    OptionalText Get(Text text) const
    {
        return present_[Slot(text)] ? OptionalText(*Field(text)) : std::nullopt;
    }
    bool IsPresent(Text text) const { return present_[Slot(text)]; }
    bool IsAbsentOrEmpty(Text text) const { return !IsPresent(text) || Field(text)->empty(); }
    void Clear() { present_ = {}; }

    // Completes the entry with its address and group and hands it to the batch.
    void Commit(std::string_view url, std::int32_t groupId, std::int32_t index)
    {
        if (!IsPresent(Text::Tag))
            Set(Text::Tag, detail::kDefaultTag);
        for (auto text : {Text::Name, Text::Tag, Text::DisplayName, Text::Extra})
            if (!IsPresent(text))
                Field(text).reset();
        detail::SetText(entry_->Url, url);
        entry_->GroupId = groupId;
        entry_->Index = index;
        batch_.Commit();
        entry_ = &batch_.Next();
        Clear();
    }

private:
    static std::size_t Slot(Text text) { return static_cast<std::size_t>(text); }

    std::optional<std::string>& Field(Text text) const
    {
        switch (text) {
        case Text::Name:
            return entry_->Name;
        case Text::Tag:
            return entry_->Tag;
        case Text::DisplayName:
            return entry_->DisplayName;
        case Text::Extra:
            break;
        }
        return entry_->Extra;
    }

    detail::EntryBatch& batch_;
    ParsedChannel* entry_;
    std::array<bool, kTextCount> present_{};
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
    PendingEntry pending(batch);
    using Text = PendingEntry::Text;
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
                pending.Set(Text::Tag, values[0] ? values[0] : detail::kDefaultTag);
            if (attributes.found[1]) {
                pending.Set(Text::DisplayName, values[1] ? values[1] : title);
                pending.Set(Text::Name, values[1] ? values[1] : title);
            }
            if (attributes.found[2])
                pending.Set(Text::Extra, values[2]);
            if (attributes.found[3]) {
                // Without a value the entry stays in the current group (or the default one).
                if (values[3])
                    select(*values[3]);
                else if (!current)
                    select(kDefaultGroupName);
            }
            if (pending.IsAbsentOrEmpty(Text::Name)) {
                pending.Set(Text::DisplayName, title);
                pending.Set(Text::Name, title);
            }
            if (pending.Get(Text::Tag) == pending.Get(Text::Name))
                pending.Set(Text::DisplayName, title);
            continue;
        }
        if (pending.IsAbsentOrEmpty(Text::Name)) {
            lines.Skip("address line without a named entry line before it");
            pending.Clear();
            continue;
        }
        if (!current)
            select(kDefaultGroupName);
        pending.Commit(line->Text, current->Id, current->NextIndex++);
    }
    batch.Flush();
    lines.Finish();
    if (pending.IsPresent(Text::Name))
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
