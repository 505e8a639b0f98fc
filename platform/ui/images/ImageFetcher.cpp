/*
 * Checks the scheme, makes one blocking request and returns its body. A refused address, a
 * transport error and an error status all become ImageFetchError, with the address quoted in
 * redacted form.
 */
#include "platform/ui/images/ImageFetcher.h"

#include "platform/base/Redaction.h"
#include "platform/http/HttpTransport.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace tavlo::ui {

bool ImageFetcher::isFetchableAddress(const std::string& address)
{
    std::string scheme = address.substr(0, address.find(':'));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return address.find("://") == scheme.size() && (scheme == "http" || scheme == "https");
}

std::vector<std::uint8_t> ImageFetcher::fetch(const std::string& address,
                                              const async::CancellationToken& token)
{
    const std::string where = base::RedactAddress(address);
    if (!isFetchableAddress(address))
        throw ImageFetchError(
            fmt::format("ImageFetcher: only http and https images are loaded, not \"{}\"", where));
    // The process's one transport keeps the rules: http and https only (also for redirects),
    // TLS verified, time-outs, cancellation.
    http::FetchedResponse response;
    try {
        // Only TransportError is translated; any other exception passes to the caller unchanged.
        response = http::HttpTransport::Fetch(address, token, std::int64_t(kMaxBytes));
    } catch (const http::TransportError& e) {
        throw ImageFetchError(
            fmt::format("ImageFetcher: \"{}\" could not be fetched: {}", where, e.what()));
    }
    // Without this check the body of an error page would go on to the image decoder.
    if (!response.Head.IsSuccessStatusCode())
        throw ImageFetchError(fmt::format("ImageFetcher: \"{}\" answered status {}", where,
                                          response.Head.StatusCode));
    return {response.Body.begin(), response.Body.end()};
}

} // namespace tavlo::ui
