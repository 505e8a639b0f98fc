#pragma once

#include <string>

namespace tavlo::net {

// The device token's forms: Base64 as the application hands it over, and the normalised text
// the push registration keeps (lowercase hexadecimal, two digits a byte). Equal bytes always give
// equal text. Stateless.
class PushRegistrationHelper {
public:
    // Throws FormatError naming the text when it is not Base64.
    static std::string DecodeToken(const std::string& text);
    static std::string FormatToken(const std::string& bytes);
    static std::string NormalizeToken(const std::string& text);
};

} // namespace tavlo::net
