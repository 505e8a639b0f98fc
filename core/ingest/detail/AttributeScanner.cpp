#include "core/ingest/detail/AttributeScanner.h"

#include "core/ingest/detail/ByteSearch.h"

#include <array>

namespace tavlo::ingest::detail {

namespace {

// The classes of a byte the scanner asks about, looked up in one table: the name scan runs
// over every attribute name of every entry line.
enum CharacterClass : unsigned char { kSpace = 1, kLetter = 2, kNameCharacter = 4 };

constexpr std::array<unsigned char, 256> MakeClasses()
{
    std::array<unsigned char, 256> classes{};
    // White space as the expression's \s reads it (ASCII only).
    for (int c : {' ', '\t', '\n', '\v', '\f', '\r'})
        classes[static_cast<unsigned char>(c)] |= kSpace;
    for (int c = 0; c < 26; ++c) {
        classes['A' + c] |= kLetter | kNameCharacter;
        classes['a' + c] |= kLetter | kNameCharacter;
    }
    for (int c = '0'; c <= '9'; ++c)
        classes[static_cast<unsigned char>(c)] |= kNameCharacter;
    for (int c : {'_', '.', ':', '-'})
        classes[static_cast<unsigned char>(c)] |= kNameCharacter;
    return classes;
}

constexpr auto kClasses = MakeClasses();

bool Is(char c, CharacterClass characterClass)
{
    return (kClasses[static_cast<unsigned char>(c)] & characterClass) != 0;
}

bool IsSpace(char c)
{
    return Is(c, kSpace);
}

bool IsLetter(char c)
{
    return Is(c, kLetter);
}

bool IsNameCharacter(char c)
{
    return Is(c, kNameCharacter);
}

std::size_t SkipSpace(std::string_view text, std::size_t i)
{
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    return i;
}

} // namespace

std::optional<AttributeMatch> FindAttribute(std::string_view section, std::size_t start)
{
    const auto size = section.size();
    for (std::size_t i = start; i < size; ++i) {
        if (!IsLetter(section[i]))
            continue;
        if (i > 0 && !IsSpace(section[i - 1]) && section[i - 1] != ',')
            continue;
        std::size_t nameEnd = i + 1;
        while (nameEnd < size && IsNameCharacter(section[nameEnd]))
            ++nameEnd;
        std::size_t v = SkipSpace(section, nameEnd);
        if (v >= size || section[v] != '=') {
            // The rest of this name cannot start an attribute (it follows a name character).
            i = nameEnd - 1;
            continue;
        }
        v = SkipSpace(section, v + 1);
        AttributeMatch match;
        match.Begin = i;
        match.Name = section.substr(i, nameEnd - i);
        const char quote = v < size ? section[v] : '\0';
        if (quote == '"' || quote == '\'') {
            const auto close = FindByte(section.data(), v + 1, size, quote);
            if (close != size) {
                match.Value = section.substr(v + 1, close - v - 1);
                match.End = close + 1;
                return match;
            }
            if (quote == '"') {
                match.Value = section.substr(v + 1);
                match.End = size;
                return match;
            }
            // A single quote never closed: an empty bare value before it.
            match.Value = section.substr(v, 0);
            match.End = v;
            return match;
        }
        std::size_t end = v;
        while (end < size && !IsSpace(section[end]) && section[end] != '"' && section[end] != '\'')
            ++end;
        match.Value = section.substr(v, end - v);
        match.End = end;
        return match;
    }
    return std::nullopt;
}

} // namespace tavlo::ingest::detail
