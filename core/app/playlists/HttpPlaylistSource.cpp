/*
 * Streams a playlist's body from the HTTP client into a byte pipe and turns the way the transfer
 * ended into a PlaylistDownload. The client writes to a sink that wraps the pipe and notes the
 * status and an announced size over the limit; StreamAsync reads those notes once the send
 * returns, or maps the exception that ended it. The pipe is closed last, since whoever reads it
 * waits for that to learn whether the bytes are complete.
 */
#include "core/app/playlists/HttpPlaylistSource.h"

#include "core/app/CoreConstants.h"
#include "core/app/playlists/PipeBodySink.h"
#include "net/EncodingHelpers.h"
#include "platform/base/Redaction.h"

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

namespace {

constexpr const char* kUnreachable = "The playlist server could not be reached.";

std::string StatusFailure(int status)
{
    return "The playlist server answered with status " + std::to_string(status) + ".";
}

// What a transport failure says, and the key of its text in the text table; nothing for the
// failures the general text covers.
struct TransportFailureText {
    const char* Text;
    const char* Key;
};

TransportFailureText TextOf(http::TransportFailure failure)
{
    switch (failure) {
    case http::TransportFailure::TooManyRedirects:
        return {"The playlist server sent the request from one address to the next without end.",
                kPlaylistRedirectLoopKey};
    case http::TransportFailure::UnsupportedAddress:
        return {"The playlist server sent the request on to an address that is not a web "
                "address (http or https), which is refused.",
                kPlaylistRedirectRefusedKey};
    case http::TransportFailure::TimedOut:
        return {"The playlist server answered too slowly or not at all.",
                kPlaylistServerTooSlowKey};
    case http::TransportFailure::ConnectionLost:
        return {"The playlist server closed the connection before the whole playlist arrived.",
                kPlaylistDownloadCutOffKey};
    // Other failures get the general text and a null key, which leaves ErrorKey unset in
    // StreamAsync.
    default:
        return {kUnreachable, nullptr};
    }
}

std::string OverLimitFailure(std::uint64_t limit)
{
    return "The playlist holds more than the limit of " + std::to_string(limit) + " bytes.";
}

} // namespace

net::HttpRequestMessage HttpPlaylistSource::Request(std::string address,
                                                    const std::string& userName,
                                                    const std::string& password) const
{
    net::HttpRequestMessage request;
    request.Address = std::move(address);
    // One of the two is enough: user "a" without a password sends the Base64 of "a:", which is
    // "YTo=". With both empty no header is set at all.
    if (!userName.empty() || !password.empty())
        request.Headers.Set("Authorization",
                            "Basic " + net::EncodingHelpers::ToBase64(userName + ":" + password));
    return request;
}

async::Task<PlaylistDownload>
HttpPlaylistSource::StreamAsync(std::string address, std::string userName, std::string password,
                                std::uint64_t limit, std::shared_ptr<PlaylistBytePipe> pipe,
                                async::CancellationToken token)
{
    auto request = Request(std::move(address), userName, password);
    // Taken before the request is moved into the send, because the warning at the end still needs
    // the address.
    const std::string redacted = base::RedactAddress(request.Address);
    auto sink = std::make_shared<PipeBodySink>(pipe, limit);
    PlaylistDownload result;
    std::optional<std::string> failure;
    try {
        co_await client_->SendStreamingAsync(std::move(request), sink, token);
        if (sink->Status)
            result.StatusCode = sink->Status;
        // The size is tested before the status, so an answer that breaks both rules is reported as
        // over the limit.
        if (sink->AnnouncedOverLimit) {
            result.Error = OverLimitFailure(limit);
            result.OverLimit = true;
        } else if (sink->Status && (*sink->Status < 200 || *sink->Status > 299)) {
            result.Error = StatusFailure(*sink->Status);
        }
    } catch (const PlaylistBytePipe::ReaderStopped&) {
        // Either the bytes passed the limit (the pipe says so) or the reader had what it needed.
        if (pipe->OverLimit()) {
            result.Error = pipe->Error();
            result.OverLimit = true;
        }
    } catch (const net::HttpRequestError& e) {
        // The exception's own text goes only to the log, redacted; the result carries the fixed
        // text from TextOf.
        failure = base::RedactText(e.what());
        const auto text = TextOf(e.Failure());
        result.Error = text.Text;
        if (text.Key)
            result.ErrorKey = text.Key;
    } catch (...) {
        // Cancellation and unexpected errors leave by exception, past the closing code below, so
        // the pipe must be failed here or its reader would keep waiting for bytes.
        pipe->Fail("The download stopped.");
        throw;
    }
    // Passing OverLimit along lets the reading side tell a playlist that is too large from a
    // broken transfer.
    if (result.Error)
        pipe->Fail(*result.Error, result.OverLimit);
    else
        pipe->Finish();
    if (failure)
        logger_->Warning("Download of {} failed: {}", redacted, *failure);
    co_return result;
}

} // namespace tavlo::app
