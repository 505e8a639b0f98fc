/*
 * Tests the form of typed addresses, percent-encodes server parts and counts UTF-8 characters,
 * with ASCII ranges that do not depend on the locale.
 */
#include "core/viewmodels/screens/AddressCheck.h"

#include "platform/base/PercentEncoding.h"

#include <cctype>

namespace tavlo::viewmodels {

namespace {
bool IsAsciiLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}
} // namespace

bool AddressCheck::IsAbsoluteAddress(std::string_view address)
{
    for (const char ch : address) {
        // Unsigned, because a UTF-8 byte above 0x7F held in a signed char would be negative and be
        // rejected as a control character.
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F)
            return false;
    }
    const auto colon = address.find(':');
    // Rejects ":x" for its empty scheme and "http:" because nothing follows the colon (4 + 1 >=
    // 5).
    if (colon == std::string_view::npos || colon == 0 || colon + 1 >= address.size())
        return false;
    if (!IsAsciiLetter(static_cast<unsigned char>(address[0])))
        return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(address[i]);
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

std::string AddressCheck::EncodeServerAddress(std::string_view server)
{
    return base::PercentEncode(server, ":/@[]");
}

std::size_t AddressCheck::CharacterCount(std::string_view text)
{
    std::size_t count = 0;
    // Continuation bytes have the form 10xxxxxx and are skipped: "é" is C3 A9, of which only C3
    // counts.
    for (const char ch : text)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80)
            ++count;
    return count;
}

} // namespace tavlo::viewmodels
