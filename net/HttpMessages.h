#pragma once

#include "net/HttpContent.h"
#include "net/HttpHeaders.h"
#include "platform/http/TransportError.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace tavlo::net {

struct HttpRequestMessage {
    std::string Method = "GET";
    std::string Address;
    HttpHeaders Headers;
    std::shared_ptr<HttpContent> Content;
};

struct HttpResponseMessage {
    int StatusCode = 0;
    HttpHeaders Headers;
    // Empty when the body was streamed to a sink.
    std::string Body;
    // The Content-Length of the answer, when it had one.
    std::optional<std::int64_t> ContentLength;
    // Where the answer came from after redirects.
    std::string Address;

    bool IsSuccessStatusCode() const { return StatusCode >= 200 && StatusCode <= 299; }
};

// A transfer that did not produce a complete answer: no connection, a timeout, a stalled or
// closed connection, too many redirects, a body above the client's limit. The message names the
// (redacted) address.
class HttpRequestError : public std::runtime_error {
public:
    explicit HttpRequestError(const std::string& message,
                              http::TransportFailure failure = http::TransportFailure::Other)
        : std::runtime_error(message), failure_(failure)
    {}

    // Which failure it was, so that a caller can say which.
    http::TransportFailure Failure() const { return failure_; }

private:
    http::TransportFailure failure_;
};

} // namespace tavlo::net
