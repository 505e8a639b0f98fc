#pragma once

#include <string>
#include <string_view>

namespace tavlo::base {

// Percent encoding of addresses (RFC 3986): the one encoder and decoder of the process.

// Every byte but the unreserved characters (letters, digits, '-', '.', '_', '~') and those in
// `alsoKept` becomes "%XX" (upper-case hex).
std::string PercentEncode(std::string_view text, std::string_view alsoKept = {});

enum class BrokenEscape {
    // A '%' without two hex digits after it throws std::invalid_argument naming the text.
    Throw,
    // A '%' without two hex digits after it stays as written; the other escapes are decoded.
    KeepAsWritten,
};

// "%XX" (either case) back into the byte it stands for; every other character stays as it is
// ('+' included).
std::string PercentDecode(std::string_view text, BrokenEscape broken = BrokenEscape::Throw);

} // namespace tavlo::base
