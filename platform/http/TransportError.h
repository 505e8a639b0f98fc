#pragma once

#include <stdexcept>
#include <string>

namespace tavlo::http {

// Why a transfer produced no complete answer.
enum class TransportFailure {
    Other,
    // Not an http or https address (also a redirect to one), or not an address at all.
    UnsupportedAddress,
    CannotFindHost,
    CannotConnect,
    // The connect time-out, the whole-exchange time-out or a stalled transfer.
    TimedOut,
    // The connection closed or failed before the answer was complete.
    ConnectionLost,
    TooManyRedirects,
    // The TLS handshake failed or the peer's certificate was not accepted.
    SecureConnectionFailed,
    // A buffered answer above its limit.
    TooLarge,
};

// A transfer that did not produce a complete answer. The message names the (redacted) address.
class TransportError : public std::runtime_error {
public:
    TransportError(TransportFailure failure, const std::string& message, std::string detail = {})
        : std::runtime_error(message), failure_(failure), detail_(std::move(detail))
    {}

    TransportFailure Failure() const { return failure_; }
    // libcurl's short description of the failure, without any address; empty when not from it.
    const std::string& Detail() const { return detail_; }

private:
    TransportFailure failure_;
    std::string detail_;
};

} // namespace tavlo::http
