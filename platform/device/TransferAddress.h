#pragma once

#include <string>
#include <string_view>

namespace tavlo::device {

// The one canonical text of a transfer address. A session keys its tasks by it and its users
// must key their own records by it too, so "HTTP://Host:80/a" and "http://host/a" meet.
class TransferAddress {
public:
    // Parses an http or https address and answers it in canonical form (lower-case scheme and
    // host, default port dropped, a path of at least "/"). Throws std::invalid_argument naming
    // the (redacted) address when it is not one.
    static std::string Canonical(std::string_view address);
    // As Canonical, but answers `address` unchanged when it cannot be parsed.
    static std::string CanonicalOrSame(std::string_view address);
};

} // namespace tavlo::device
