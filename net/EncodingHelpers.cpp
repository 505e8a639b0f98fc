/*
 * Converts texts to Base64 and hexadecimal digits and back, working on bytes in between. Encode
 * and Decode translate between UTF-8 and the chosen encoding: ToHex encodes before writing digits,
 * while FromBase64 and FromHex decode after collecting the bytes. ToBase64 takes the UTF-8 bytes
 * directly. Malformed Base64 or hexadecimal input ends in a FormatError that quotes a shortened
 * form of it.
 */
#include "net/EncodingHelpers.h"

#include "platform/base/Hex.h"

#include <array>
#include <cstdint>

namespace tavlo::net {

namespace {
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Yields the 6-bit value of a character, or -1 for one outside the alphabet, '=' included; padding
// is therefore handled by the caller.
int Base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Keeps error messages short: beyond 40 bytes the text is cut and "..." added.
std::string Shorten(std::string_view text)
{
    return text.size() <= 40 ? std::string(text) : std::string(text.substr(0, 40)) + "...";
}
} // namespace

std::string EncodingHelpers::ToBase64(std::string_view text)
{
    std::string out;
    // Four characters for each started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((text.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < text.size(); i += 3) {
        // The casts to an unsigned byte keep values from 0x80 up from being sign-extended into the
        // neighbouring bits. "Man" becomes one 24-bit number, cut into 19, 22, 5 and 46, which is
        // "TWFu".
        const std::uint32_t n = (std::uint8_t(text[i]) << 16) | (std::uint8_t(text[i + 1]) << 8) |
                                std::uint8_t(text[i + 2]);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    const std::size_t rest = text.size() - i;
    // A single left-over byte fills two characters, the second padded with zero bits: "M" gives
    // "TQ==".
    if (rest == 1) {
        const std::uint32_t n = std::uint8_t(text[i]) << 16;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const std::uint32_t n = (std::uint8_t(text[i]) << 16) | (std::uint8_t(text[i + 1]) << 8);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

std::string EncodingHelpers::FromBase64(std::string_view base64, TextEncoding encoding)
{
    if (base64.size() % 4 != 0)
        throw FormatError("not Base64 (length is not a multiple of 4): \"" + Shorten(base64) +
                          "\"");
    std::string bytes;
    bytes.reserve(base64.size() / 4 * 3);
    for (std::size_t i = 0; i < base64.size(); i += 4) {
        std::array<int, 4> v{};
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = base64[i + k];
            const bool last = i + 4 == base64.size();
            // Padding is accepted only in the last group, at its fourth place, or at its third
            // when the fourth is '=' too. Any other '=' reaches Base64Value and is refused.
            if (c == '=' && last && k >= 2 && (k == 3 || base64[i + 3] == '=')) {
                v[k] = 0;
                ++padding;
                continue;
            }
            v[k] = padding > 0 ? -1 : Base64Value(c);
            if (v[k] < 0)
                throw FormatError("not Base64: \"" + Shorten(base64) + "\"");
        }
        const std::uint32_t n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        bytes += char((n >> 16) & 0xff);
        // One '=' leaves two bytes in the group, two leave one.
        if (padding < 2)
            bytes += char((n >> 8) & 0xff);
        if (padding < 1)
            bytes += char(n & 0xff);
    }
    return Decode(bytes, encoding);
}

std::string EncodingHelpers::ToHex(std::string_view text, TextEncoding encoding)
{
    static constexpr std::string_view kDigits = "0123456789abcdef";
    const auto bytes = Encode(text, encoding);
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        out += kDigits[(std::uint8_t(c) >> 4) & 15];
        out += kDigits[std::uint8_t(c) & 15];
    }
    return out;
}

std::string EncodingHelpers::FromHex(std::string_view hex, TextEncoding encoding)
{
    // Integer division drops an odd last digit, so "4a7" gives one byte, 0x4a.
    std::string bytes(hex.size() / 2, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = base::HexDigitValue(hex[2 * i]);
        const int low = base::HexDigitValue(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            throw FormatError("not hexadecimal at position " + std::to_string(2 * i) + ": \"" +
                              Shorten(hex) + "\"");
        bytes[i] = char((high << 4) | low);
    }
    return Decode(bytes, encoding);
}

// Translates to Latin-1 one UTF-8 sequence at a time; for Utf8 the bytes are copied without a
// check.
std::string EncodingHelpers::Encode(std::string_view utf8, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8)
        return std::string(utf8);
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = std::uint8_t(utf8[i]);
        if (c < 0x80) {
            out += char(c);
            ++i;
        } else if ((c & 0xe0) == 0xc0 && i + 1 < utf8.size()) {
            // Five bits of the first byte and six of the second: C3 A9 gives 0xE9, which fits in
            // one byte, while C4 80 gives 0x100 and becomes '?'.
            const unsigned code = ((c & 0x1f) << 6) | (std::uint8_t(utf8[i + 1]) & 0x3f);
            out += code < 0x100 ? char(code) : '?';
            i += 2;
        } else {
            // Longer sequences are beyond Latin-1.
            std::size_t length = (c & 0xf0) == 0xe0 ? 3 : (c & 0xf8) == 0xf0 ? 4 : 1;
            // A whole sequence becomes a single '?'. A byte that starts no known sequence counts
            // as length 1, so the loop always advances.
            out += '?';
            i += length;
        }
    }
    return out;
}

std::string EncodingHelpers::Decode(std::string_view bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8)
        return std::string(bytes);
    std::string out;
    for (const char b : bytes) {
        const auto c = std::uint8_t(b);
        if (c < 0x80) {
            out += char(c);
        } else {
            // Latin-1 values equal their code points, so two bytes are enough for the upper half:
            // 0xE9 becomes C3 A9.
            out += char(0xc0 | (c >> 6));
            out += char(0x80 | (c & 0x3f));
        }
    }
    return out;
}

} // namespace tavlo::net
