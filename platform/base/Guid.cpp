/*
 * Makes, reads and prints 16-byte identifiers. Both generators start from the same per-thread
 * random bytes and then overwrite fixed bit fields, so those fields have to be stamped after the
 * random fill. Parsing and printing share one layout, two hex digits per byte in array order with
 * dashes before bytes 4, 6, 8 and 10, so text from ToString parses back to an equal value.
 */
#include "platform/base/Guid.h"

#include "platform/base/Hex.h"

#include <chrono>
#include <random>
#include <stdexcept>

namespace tavlo::base {

namespace {

Guid::Bytes RandomBytes()
{
    // One engine per thread, seeded on that thread's first call, so callers need no lock.
    thread_local std::mt19937_64 engine{[] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }()};
    Guid::Bytes bytes;
    for (std::size_t i = 0; i < bytes.size(); i += 8) {
        auto value = engine();
        for (std::size_t j = 0; j < 8; ++j, value >>= 8)
            bytes[i + j] = static_cast<std::uint8_t>(value);
    }
    return bytes;
}

} // namespace

Guid Guid::NewGuid()
{
    auto bytes = RandomBytes();
    // The high nibble of byte 6 holds the version and the top two bits of byte 8 the variant; a
    // random 0xab in byte 6 becomes 0x4b.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);
    return Guid(bytes);
}

Guid Guid::NewSequential()
{
    auto bytes = RandomBytes();
    const auto ms =
        static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::system_clock::now().time_since_epoch())
                                       .count());
    // The most significant byte goes first, so comparing the arrays byte by byte orders by time.
    // Two values from the same millisecond are ordered by their random bits.
    for (int i = 0; i < 6; ++i)
        bytes[i] = static_cast<std::uint8_t>(ms >> (8 * (5 - i)));
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x70);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);
    return Guid(bytes);
}

std::optional<Guid> Guid::TryParse(std::string_view text)
{
    if (text.size() == 38 && text.front() == '{' && text.back() == '}')
        text = text.substr(1, 36);
    if (text.size() != 36)
        return std::nullopt;
    if (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        return std::nullopt;
    // Where each byte's two digits begin, the dashes skipped.
    static constexpr std::size_t kByteOffsets[] = {0,  2,  4,  6,  9,  11, 14, 16,
                                                   19, 21, 24, 26, 28, 30, 32, 34};
    Bytes bytes{};
    int invalid = 0;
    for (std::size_t byte = 0; byte < bytes.size(); ++byte) {
        const int high = HexDigitValue(text[kByteOffsets[byte]]);
        const int low = HexDigitValue(text[kByteOffsets[byte] + 1]);
        // A -1 has its sign bit set and OR keeps it, so one bad digit anywhere leaves `invalid`
        // negative; the bytes built from it are then dropped.
        invalid |= high | low;
        bytes[byte] = static_cast<std::uint8_t>(high * 16 + low);
    }
    if (invalid < 0)
        return std::nullopt;
    return Guid(bytes);
}

Guid Guid::Parse(std::string_view text)
{
    if (auto guid = TryParse(text))
        return *guid;
    throw std::invalid_argument("not a GUID: \"" + std::string(text.substr(0, 64)) + "\"");
}

std::string Guid::ToString() const
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += kHex[bytes_[i] >> 4];
        text += kHex[bytes_[i] & 0x0f];
    }
    return text;
}

} // namespace tavlo::base
