#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavlo::viewmodels {

// Checks of the addresses users type into forms. Stateless; any thread.
class AddressCheck {
public:
    // A scheme ("http", "rtsp", ...: a letter, then letters, digits, '+', '-' or '.'), a ':' and
    // something after it, with no white space or control character anywhere.
    static bool IsAbsoluteAddress(std::string_view address);
    // The server part of an account address with every character that could end the server
    // part or change the query ('?', '#', '&', '=', spaces, ...) percent-encoded; letters,
    // digits, "-._~" and the separators of scheme, host and port (":/@[]") stay as typed.
    static std::string EncodeServerAddress(std::string_view server);
    // Characters, not bytes, of a UTF-8 text.
    static std::size_t CharacterCount(std::string_view text);
};

// A form field the user left empty or never touched.
inline bool IsEmptyField(const std::optional<std::string>& text)
{
    return !text || text->empty();
}

} // namespace tavlo::viewmodels
