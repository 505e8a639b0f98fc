#pragma once

#include "net/HttpMessages.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/base/TimeSpan.h"

#include <memory>
#include <string_view>

namespace tavlo::net {

// Settings of the transport under a client. TLS peers are always verified; only http and https
// are spoken, also after a redirect.
struct HttpClientHandler {
    // Ask for gzip or deflate and decompress the answer.
    bool AutomaticDecompression = false;
    int MaxRedirects = 10;
    base::TimeSpan ConnectTimeout = base::TimeSpan::FromSeconds(15);
    // A transfer that moves less than LowSpeedLimit bytes per second for LowSpeedTime fails
    // (whole seconds).
    long LowSpeedLimit = 1;
    base::TimeSpan LowSpeedTime = base::TimeSpan::FromSeconds(30);
    // Bytes the transport reads at once.
    long ReceiveBufferSize = 512 * 1024;
};

// Hears a streamed answer. Called on the task pool thread that runs the transfer.
class IHttpBodySink {
public:
    virtual ~IHttpBodySink() = default;
    // Once, when the final answer's head is in (also for an empty body). Answering false drops
    // the body and ends the transfer without error.
    virtual bool OnResponseStart(const HttpResponseMessage& head) = 0;
    // Each chunk of the body in order; an exception ends the transfer with it.
    virtual void OnData(std::string_view bytes) = 0;
};

// Sends requests through the process's HTTP transport (platform/http) on the task pool. One client
// may send several requests at the same time; configure it (headers, limits) before the first send.
class HttpClient {
public:
    static constexpr std::int64_t kDefaultMaxResponseContentBufferSize = 0x7fffffff;

    explicit HttpClient(HttpClientHandler handler = {});

    const HttpClientHandler& Handler() const { return handler_; }
    HttpHeaders& DefaultRequestHeaders() { return defaultHeaders_; }
    const HttpHeaders& DefaultRequestHeaders() const { return defaultHeaders_; }
    std::int64_t MaxResponseContentBufferSize() const { return maxBuffer_; }
    // Throws std::invalid_argument for a size below 1.
    void SetMaxResponseContentBufferSize(std::int64_t bytes);
    // The whole exchange must end within this span; zero or less means no limit.
    base::TimeSpan Timeout() const { return timeout_; }
    void SetTimeout(base::TimeSpan timeout) { timeout_ = timeout; }

    // Sends and reads the whole answer into Body. A body above MaxResponseContentBufferSize,
    // and every transport failure, throws HttpRequestError; cancellation throws
    // OperationCanceledError.
    async::Task<HttpResponseMessage> SendAsync(HttpRequestMessage request,
                                               async::CancellationToken token = {});
    // Sends and hands the body to `sink` chunk by chunk (nothing is buffered).
    async::Task<HttpResponseMessage> SendStreamingAsync(HttpRequestMessage request,
                                                        std::shared_ptr<IHttpBodySink> sink,
                                                        async::CancellationToken token = {});

private:
    HttpClientHandler handler_;
    HttpHeaders defaultHeaders_;
    std::int64_t maxBuffer_ = kDefaultMaxResponseContentBufferSize;
    base::TimeSpan timeout_ = base::TimeSpan::FromSeconds(100);
};

// Turns a handler into a client; the REST services create one client per request through it.
class HttpClientFactory {
public:
    virtual ~HttpClientFactory() = default;
    virtual std::shared_ptr<HttpClient> CreateClient(HttpClientHandler handler) = 0;
};

class DefaultHttpClientFactory : public HttpClientFactory {
public:
    std::shared_ptr<HttpClient> CreateClient(HttpClientHandler handler) override
    {
        return std::make_shared<HttpClient>(handler);
    }
};

} // namespace tavlo::net
