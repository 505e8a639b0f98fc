/*
 * Writes and reads one-line references of four parts joined by colons. The two Create functions
 * build the text, and the three readers each run the shared Parse on the stored text and then pick
 * the part they need. Parse gives none for malformed text, which two readers pass on and
 * ReferencedType turns into an exception.
 */
#include "core/models/CompositeReference.h"

#include "platform/base/PercentEncoding.h"

#include <array>
#include <charconv>
#include <stdexcept>
#include <vector>

namespace tavlo::models {
namespace {

constexpr std::string_view kPrefix = "tavlo";

// Keep the array size equal to the number of names: unfilled places would be empty views, and
// IsKnownType would then accept an empty name.
constexpr std::array<std::string_view, 20> kRecordTypes = {
    "IdentifiableModel", "DisplayNameModel", "TaggedDisplayNameModel", "ChannelModel",
    "SectionModel",      "DownloadModel",    "ProgrammeModel",         "LinkModel",
    "ServiceRecordA",    "ServiceRecordB",   "ServiceRecordC",         "ServiceRecordF",
    "ServiceRecordJ",    "ServiceRecordK",   "ServiceRecordL",         "ServiceRecordM",
    "FlaggedValue",      "IntegerPair",      "ServiceMarkerA",         "ServiceMarkerB"};

std::string_view KindName(ReferenceKind kind)
{
    return kind == ReferenceKind::Identifier ? "Identifier" : "Text";
}

struct Parsed {
    std::int64_t kind;
    std::string value;
    std::optional<std::string> type;
};

// Absent or empty text, a part count other than four, or an unreadable kind gives none. An
// unregistered type name does not: the rest is still returned, with type left absent.
std::optional<Parsed> Parse(const std::optional<std::string>& text)
{
    if (!text || text->empty())
        return std::nullopt;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto colon = text->find(':', start);
        // For the last part colon is npos, and substr cuts the oversized length at the end of the
        // text.
        parts.push_back(text->substr(start, colon - start));
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    if (parts.size() != 4)
        return std::nullopt;
    Parsed parsed;
    const auto& kindText = parts[2];
    if (kindText == "Identifier") {
        parsed.kind = 0;
    } else if (kindText == "Text") {
        parsed.kind = 1;
    } else {
        // The kind may also be a number, so "1" and "+1" both mean the same as "Text". from_chars
        // takes no leading plus, hence the skip.
        const char* first = kindText.data();
        const char* last = first + kindText.size();
        if (first != last && *first == '+')
            ++first;
        // The number must fill the whole part and fit 64 bits, so "1x" is refused. Numbers other
        // than 0 and 1 do parse, but then neither value reader returns anything.
        auto [end, error] = std::from_chars(first, last, parsed.kind);
        if (error != std::errc() || end != last || first == last)
            return std::nullopt;
    }
    if (CompositeReference::IsKnownType(parts[1]))
        parsed.type = parts[1];
    parsed.value = parts[3];
    return parsed;
}

} // namespace

bool CompositeReference::IsKnownType(std::string_view typeName)
{
    for (auto name : kRecordTypes)
        if (name == typeName)
            return true;
    return false;
}

// typeName is written as given and must hold no colon, or the text would split into more than four
// parts.
std::string CompositeReference::CreateIdentifierReference(std::string_view typeName,
                                                          const base::Guid& id)
{
    std::string result(kPrefix);
    result += ':';
    result += typeName;
    result += ':';
    result += KindName(ReferenceKind::Identifier);
    result += ':';
    result += id.ToString();
    return result;
}

std::string CompositeReference::CreateTextReference(std::string_view typeName,
                                                    const std::optional<std::string>& text)
{
    std::string result(kPrefix);
    result += ':';
    result += typeName;
    result += ':';
    result += KindName(ReferenceKind::Text);
    result += ':';
    // Absent text leaves the value empty, but the colon before it still makes a fourth part, so
    // the reference parses.
    if (text)
        result += base::PercentEncode(*text);
    return result;
}

std::optional<base::Guid> CompositeReference::ReferencedId() const
{
    const auto parsed = Parse(text_);
    if (!parsed || parsed->kind != 0)
        return std::nullopt;
    return base::Guid::Parse(parsed->value);
}

std::optional<std::string> CompositeReference::ReferencedText() const
{
    const auto parsed = Parse(text_);
    if (!parsed || parsed->kind != 1)
        return std::nullopt;
    return base::PercentDecode(parsed->value);
}

std::optional<std::string> CompositeReference::ReferencedType() const
{
    const auto parsed = Parse(text_);
    // Because failure throws here, a result of none can only mean an unregistered type name.
    if (!parsed)
        throw std::logic_error("the reference holds no value: '" + text_.value_or("") + "'");
    return parsed->type;
}

} // namespace tavlo::models
