#include "platform/ui/images/ImageFetcher.h"

#include "platform/base/Redaction.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace tavlo::ui {

namespace {

struct Transfer {
    std::vector<std::uint8_t> body;
    const async::CancellationToken* token;
    bool tooLarge = false;
};

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (transfer->body.size() + n > ImageFetcher::kMaxBytes) {
        transfer->tooLarge = true;
        return 0;
    }
    transfer->body.insert(transfer->body.end(), data, data + n);
    return n;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A non-zero answer aborts the transfer: how a cancelled load stops promptly.
    return static_cast<Transfer*>(user)->token->stop_requested() ? 1 : 0;
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

} // namespace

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
    if (!isFetchableAddress(address))
        throw ImageFetchError(fmt::format("ImageFetcher: only http and https images are loaded, "
                                          "not \"{}\"",
                                          base::RedactAddress(address)));
    async::ThrowIfCancellationRequested(token);
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        throw ImageFetchError("ImageFetcher: libcurl could not start");
    Transfer transfer{{}, &token};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, address.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 30L);
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    const CURLcode result = curl_easy_perform(c);
    async::ThrowIfCancellationRequested(token);
    const std::string where = base::RedactAddress(address);
    if (transfer.tooLarge)
        throw ImageFetchError(
            fmt::format("ImageFetcher: \"{}\" is larger than {} bytes", where, kMaxBytes));
    if (result != CURLE_OK)
        throw ImageFetchError(fmt::format("ImageFetcher: \"{}\" could not be fetched: {}", where,
                                          curl_easy_strerror(result)));
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status >= 300)
        throw ImageFetchError(
            fmt::format("ImageFetcher: \"{}\" answered status {}", where, status));
    return std::move(transfer.body);
}

} // namespace tavlo::ui
