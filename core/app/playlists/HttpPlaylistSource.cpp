#include "core/app/playlists/HttpPlaylistSource.h"

#include "net/EncodingHelpers.h"
#include "platform/base/Redaction.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace tavlo::app {

HttpPlaylistSource::HttpPlaylistSource(std::shared_ptr<net::HttpClient> client,
                                       std::shared_ptr<base::ILoggerFactory> loggers)
    : client_(std::move(client))
{
    if (!client_ || !loggers)
        throw std::invalid_argument("HttpPlaylistSource needs a client and a logger factory");
    logger_ = loggers->CreateLogger("HttpPlaylistSource");
}

async::Task<PlaylistDownload>
HttpPlaylistSource::FetchAsync(std::string address, std::string userName, std::string password,
                               std::uint64_t limit, async::CancellationToken token)
{
    net::HttpRequestMessage request;
    request.Address = std::move(address);
    if (!userName.empty() || !password.empty())
        request.Headers.Set("Authorization",
                            "Basic " + net::EncodingHelpers::ToBase64(userName + ":" + password));
    // A client of this fetch's own, so that the transfer stops as soon as the answer announces
    // or grows beyond the limit, and the shared client keeps its settings.
    auto client = std::make_shared<net::HttpClient>(*client_);
    client->SetMaxResponseContentBufferSize(static_cast<std::int64_t>(
        std::clamp<std::uint64_t>(limit, 1, std::numeric_limits<std::int64_t>::max())));
    PlaylistDownload result;
    const std::string redacted = base::RedactAddress(request.Address);
    std::optional<std::string> failure;
    try {
        auto response = co_await client->SendAsync(std::move(request), token);
        result.StatusCode = response.StatusCode;
        if (!response.IsSuccessStatusCode())
            result.Error = "The playlist server answered with status " +
                           std::to_string(response.StatusCode) + ".";
        else
            result.Data = std::move(response.Body);
    } catch (const net::HttpRequestError& e) {
        failure = base::RedactText(e.what());
        if (std::string_view(e.what()).find(" is larger than ") != std::string_view::npos) {
            result.Error =
                "The playlist holds more than the limit of " + std::to_string(limit) + " bytes.";
            result.OverLimit = true;
        } else {
            result.Error = "The playlist server could not be reached.";
        }
    }
    if (failure)
        logger_->Warning("Download of {} failed: {}", redacted, *failure);
    co_return result;
}

} // namespace tavlo::app
