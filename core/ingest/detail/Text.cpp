/*
 * Trims text and brings it to UTF-8. ToUtf8() hands valid input back untouched and otherwise
 * decodes all of it as Windows-1252 into the caller's buffer; IsValidUtf8() makes that choice, and
 * FindNonAscii() lets it leap over ASCII runs.
 */
#include "core/ingest/detail/Text.h"

#include "core/ingest/detail/ByteSearch.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace tavlo::ingest::detail {

namespace {

// A fixed set of six ASCII characters, so unlike std::isspace the answer does not depend on the
// locale.
bool IsSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Code points of Windows-1252 bytes 0x80-0x9F; the rest of the upper half equals Latin-1.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Writes at most three bytes, which covers code points up to U+FFFF; the largest one passed in
// from the table is U+2122. U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

// Also strips no-break spaces, which are C2 A0 in UTF-8. Both bytes have to match, because A0
// alone can end another character: "à" is C3 A0. Text that is all blank gives an empty view, as
// neither loop lets the ends cross.
std::string_view TrimEnds(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    for (;;) {
        if (begin < end && IsSpace(static_cast<unsigned char>(text[begin])))
            ++begin;
        else if (begin + 1 < end && text[begin] == '\xC2' && text[begin + 1] == '\xA0')
            begin += 2;
        else
            break;
    }
    for (;;) {
        if (end > begin && IsSpace(static_cast<unsigned char>(text[end - 1])))
            --end;
        else if (end >= begin + 2 && text[end - 2] == '\xC2' && text[end - 1] == '\xA0')
            end -= 2;
        else
            break;
    }
    return text.substr(begin, end - begin);
}

bool IsValidUtf8(std::string_view text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    for (;;) {
        // Most of a playlist is ASCII: jump to the next byte that is not, sixteen at a time.
        i = FindNonAscii(text.data(), i, size);
        if (i == size)
            return true;
        const unsigned char c = p[i];
        // Two-byte sequences (Latin letters) first: the common case outside ASCII.
        if (c >= 0xC2 && c <= 0xDF) {
            // The length is tested first, so a sequence cut off by the end of the text is refused
            // without reading past it.
            if (size - i < 2 || (p[i + 1] & 0xC0) != 0x80)
                return false;
            i += 2;
            continue;
        }
        std::size_t length = 0;
        char32_t cp = 0;
        if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            cp = c & 0x07;
        } else {
            // What remains cannot start a sequence: 80 to BF are continuation bytes, C0 and C1
            // would be overlong, and F5 to FF lie past U+10FFFF.
            return false;
        }
        if (size - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC. E0 80 80 ends
            // at 0 and is refused below as overlong.
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF.
        if ((length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += length;
    }
}

// The result views either `text` or `buffer`, so it lasts only as long as that one stays
// unchanged. `text` must not lie inside `buffer`, which is cleared before `text` is read.
std::string_view ToUtf8(std::string_view text, std::string& buffer, bool& decoded,
                        std::size_t asciiPrefix)
{
    decoded = false;
    // ASCII bytes stand alone in UTF-8: the text is valid when the rest after them is.
    if (asciiPrefix >= text.size() || IsValidUtf8(text.substr(asciiPrefix)))
        return text;
    decoded = true;
    buffer.clear();
    buffer.reserve(text.size() + text.size() / 2);
    // A single invalid byte switches the whole text, so a valid "é" (C3 A9) in the same line comes
    // out as "Ã©". Byte 80 goes through the table to U+20AC, while E9 is its own code point and
    // becomes C3 A9.
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            buffer.push_back(ch);
        else if (c < 0xA0)
            AppendUtf8(buffer, kCp1252High[c - 0x80]);
        else
            AppendUtf8(buffer, c);
    }
    return buffer;
}

} // namespace tavlo::ingest::detail
