/*
 * Brings http and https addresses to one spelling by letting libcurl take them apart, lowering the
 * host and having libcurl put them together again. A step that fails ends in Refuse, whose
 * exception carries the reason and the redacted address. CanonicalOrSame turns that exception back
 * into the caller's own text.
 */
#include "platform/device/TransferAddress.h"

#include "platform/base/AsciiText.h"
#include "platform/base/Redaction.h"

#include <curl/curl.h>

#include <memory>
#include <stdexcept>

namespace tavlo::device {
namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct TextDeleter {
    void operator()(char* text) const { curl_free(text); }
};

[[noreturn]] void Refuse(std::string_view address, std::string_view why)
{
    throw std::invalid_argument("not a transfer address (" + std::string(why) +
                                "): " + base::RedactAddress(address));
}

} // namespace

std::string TransferAddress::Canonical(std::string_view address)
{
    // Checked before c_str() is handed to curl, where a NUL would cut the address short unnoticed.
    for (const char c : address)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            Refuse(address, "control character");
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url)
        throw std::bad_alloc();
    const std::string text(address);
    // The flag makes curl accept schemes it does not support, so that they reach the scheme check
    // below and are refused with that reason rather than as unreadable.
    if (curl_url_set(url.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        Refuse(address, "unreadable");
    char* schemeText = nullptr;
    if (curl_url_get(url.get(), CURLUPART_SCHEME, &schemeText, 0) != CURLUE_OK)
        Refuse(address, "no scheme");
    const std::unique_ptr<char, TextDeleter> scheme(schemeText);
    const std::string_view schemeView(scheme.get());
    if (schemeView != "http" && schemeView != "https")
        Refuse(address, "only http and https");
    char* hostText = nullptr;
    if (curl_url_get(url.get(), CURLUPART_HOST, &hostText, 0) != CURLUE_OK)
        Refuse(address, "no host");
    std::unique_ptr<char, TextDeleter> host(hostText);
    // curl keeps the host's letter case; the canonical form does not.
    const auto lowered = base::ToLowerAscii(host.get());
    if (curl_url_set(url.get(), CURLUPART_HOST, lowered.c_str(), 0) != CURLUE_OK)
        Refuse(address, "bad host");
    char* result = nullptr;
    if (curl_url_get(url.get(), CURLUPART_URL, &result, CURLU_NO_DEFAULT_PORT) != CURLUE_OK)
        Refuse(address, "unprintable");
    const std::unique_ptr<char, TextDeleter> owned(result);
    return std::string(owned.get());
}

// Only a refused address is answered as it came, such as one with an ftp scheme; running out of
// memory still throws.
std::string TransferAddress::CanonicalOrSame(std::string_view address)
{
    try {
        return Canonical(address);
    } catch (const std::invalid_argument&) {
        return std::string(address);
    }
}

} // namespace tavlo::device
