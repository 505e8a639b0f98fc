#pragma once

// Internal to the net sources: one blocking libcurl transfer.

#include "net/HttpClient.h"

#include <stop_token>
#include <string>

namespace tavlo::net::detail {

struct CurlTransferOptions {
    std::string method;
    std::string address;
    HttpHeaders headers;
    std::string body;
    bool hasBody = false;
    HttpClientHandler handler;
    long timeoutMs = 0;
    // Only for buffered answers (no sink).
    std::int64_t maxBody = HttpClient::kDefaultMaxResponseContentBufferSize;
};

// Runs on the calling thread until the transfer ends. With a sink the body goes there; without
// one it is buffered into the answer's Body.
HttpResponseMessage PerformTransfer(const CurlTransferOptions& options, IHttpBodySink* sink,
                                    const std::stop_token& token);

} // namespace tavlo::net::detail
