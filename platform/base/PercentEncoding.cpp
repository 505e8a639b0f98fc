/*
 * Converts text to and from percent escapes one byte at a time, with no regard to character
 * boundaries: a two-byte UTF-8 character becomes two escapes. Decoding passes over the input once
 * and does not revisit its own output, so "%2541" gives "%41".
 */
#include "platform/base/PercentEncoding.h"

#include "platform/base/Hex.h"
#include "platform/base/Redaction.h"

#include <stdexcept>

namespace tavlo::base {

std::string PercentEncode(std::string_view text, std::string_view alsoKept)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(text.size());
    for (const char ch : text) {
        // Plain char may be signed; without the cast a byte above 0x7F could become a negative
        // index into kHex.
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved || alsoKept.find(ch) != std::string_view::npos) {
            result += ch;
        } else {
            result += '%';
            result += kHex[c >> 4];
            result += kHex[c & 0xF];
        }
    }
    return result;
}

std::string PercentDecode(std::string_view text, BrokenEscape broken)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            result += text[i];
            continue;
        }
        const int high = i + 2 < text.size() ? HexDigitValue(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? HexDigitValue(text[i + 2]) : -1;
        if (high < 0 || low < 0) {
            if (broken == BrokenEscape::Throw)
                throw std::invalid_argument("broken percent escape in: " + RedactText(text));
            // Only the '%' is copied and scanning resumes at the very next character, so "%%41"
            // gives "%A".
            result += '%';
            continue;
        }
        result += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return result;
}

} // namespace tavlo::base
