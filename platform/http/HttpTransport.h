#pragma once

#include "platform/http/IResponseSink.h"
#include "platform/http/ResponseHead.h"
#include "platform/http/TransferRequest.h"
#include "platform/http/TransportError.h"

#include <cstdint>
#include <limits>
#include <stop_token>
#include <string>

namespace tavlo::http {

// The process's one libcurl transport. Every HTTP(S) transfer goes through it, so the rules are
// kept here once: only http and https (a file: or other address, also as a redirect target, fails
// with TransportFailure::UnsupportedAddress), TLS peers and host names verified, redirects up to
// TransferRules::MaxRedirects, connect and whole-exchange time-outs, a stalled transfer failing
// after TransferRules::LowSpeedTime, and cancellation through a stop token. Connections, TLS
// sessions and DNS answers are shared by all transfers of the process.
//
// Every call blocks the calling thread until the transfer ends and may run on any thread, several
// at once. A cancelled token throws async::OperationCanceledError; a transport failure throws
// TransportError; an exception from a sink is rethrown as it is. An answer with a failure status
// (404, 500, ...) is an answer, not an error.
class HttpTransport {
public:
    static constexpr std::int64_t kUnlimited = std::numeric_limits<std::int64_t>::max();

    // Hands the body of the final answer to `sink` chunk by chunk and returns its head.
    static ResponseHead Perform(const TransferRequest& request, IResponseSink& sink,
                                const std::stop_token& token);

    // Reads the whole answer into memory; a body above `maxBodyBytes` fails with
    // TransportFailure::TooLarge.
    static FetchedResponse Fetch(const TransferRequest& request, const std::stop_token& token,
                                 std::int64_t maxBodyBytes = kUnlimited);
    // A GET of `address` under the default rules.
    static FetchedResponse Fetch(std::string address, const std::stop_token& token,
                                 std::int64_t maxBodyBytes = kUnlimited);
};

} // namespace tavlo::http
