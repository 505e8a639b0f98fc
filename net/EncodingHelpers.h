#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace tavlo::net {

// Text that is not in the expected form (Base64, hexadecimal digits).
class FormatError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Encodings the helpers read and write. Texts inside the system are UTF-8.
enum class TextEncoding { Utf8, Latin1 };

// Base64 and hexadecimal forms of texts, for values that travel in headers, queries or bodies.
// Stateless; any thread.
class EncodingHelpers {
public:
    // Standard alphabet with padding, of the text's UTF-8 bytes.
    static std::string ToBase64(std::string_view text);
    // Throws FormatError naming the input when it is not Base64.
    static std::string FromBase64(std::string_view base64,
                                  TextEncoding encoding = TextEncoding::Utf8);
    // Two lowercase digits per byte.
    static std::string ToHex(std::string_view text, TextEncoding encoding = TextEncoding::Utf8);
    // A trailing odd digit is ignored. Throws FormatError when a pair is not hexadecimal.
    static std::string FromHex(std::string_view hex, TextEncoding encoding = TextEncoding::Utf8);

    // Bytes of a UTF-8 text in `encoding` and back (characters Latin-1 cannot hold become '?').
    static std::string Encode(std::string_view utf8, TextEncoding encoding);
    static std::string Decode(std::string_view bytes, TextEncoding encoding);
};

} // namespace tavlo::net
