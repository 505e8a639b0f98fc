/*
 * Turns a device token from Base64 into raw bytes and from bytes into hexadecimal text;
 * normalising chains the two, so "AQID" becomes bytes 1, 2, 3 and then "010203".
 */
#include "net/PushRegistrationHelper.h"

#include "net/EncodingHelpers.h"

namespace tavlo::net {

std::string PushRegistrationHelper::DecodeToken(const std::string& text)
{
    return EncodingHelpers::FromBase64(text, TextEncoding::Utf8);
}

std::string PushRegistrationHelper::FormatToken(const std::string& bytes)
{
    return EncodingHelpers::ToHex(bytes, TextEncoding::Utf8);
}

std::string PushRegistrationHelper::NormalizeToken(const std::string& text)
{
    return FormatToken(DecodeToken(text));
}

} // namespace tavlo::net
