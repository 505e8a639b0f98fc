/*
 * Turns a request and the client's settings into a transport transfer, runs it on the task pool
 * and turns the answer back into this layer's types. Both send methods follow the same path: the
 * head of the transfer is built first, the content is read inside the pool work, and transport
 * failures come out as HttpRequestError. They differ in where the body goes: collected in the
 * response under a size limit, or passed to the caller's sink as it arrives.
 */
#include "net/HttpClient.h"

#include "platform/async/RunOn.h"
#include "platform/http/HttpTransport.h"

#include <stdexcept>

namespace tavlo::net {

namespace {

// Leaves Body unset, because reading the content can mean reading a file; the send methods do that
// on the pool.
http::TransferRequest MakeRequest(const HttpClient& client, const HttpRequestMessage& request)
{
    http::TransferRequest transfer;
    transfer.Method = request.Method;
    transfer.Address = request.Address;
    const auto& handler = client.Handler();
    transfer.Rules.MaxRedirects = handler.MaxRedirects;
    transfer.Rules.ConnectTimeout = handler.ConnectTimeout;
    transfer.Rules.LowSpeedLimit = handler.LowSpeedLimit;
    transfer.Rules.LowSpeedTime = handler.LowSpeedTime;
    transfer.Rules.ReceiveBufferSize = handler.ReceiveBufferSize;
    transfer.Rules.Timeout = client.Timeout();
    if (handler.AutomaticDecompression)
        transfer.Rules.Decoding = http::ContentDecoding::Decompress;
    // Request fields win over the client's defaults of the same name; the content's own fields
    // win over both.
    HttpHeaders headers;
    // Contains ignores case, so a request's "accept" suppresses a default "Accept". Fields
    // repeated within the request are all kept, since Add appends.
    for (const auto& [name, value] : client.DefaultRequestHeaders().Fields())
        if (!request.Headers.Contains(name))
            headers.Add(name, value);
    for (const auto& [name, value] : request.Headers.Fields())
        headers.Add(name, value);
    // Set first removes fields of the same name, so if the content itself repeats a name, its last
    // value remains.
    if (request.Content)
        for (const auto& [name, value] : request.Content->Headers().Fields())
            headers.Set(name, value);
    for (const auto& [name, value] : headers.Fields())
        transfer.Headers.emplace_back(name, value);
    return transfer;
}

// Body stays empty here; SendAsync fills it afterwards, while a streamed response keeps it empty.
HttpResponseMessage ToResponse(const http::ResponseHead& head)
{
    HttpResponseMessage response;
    response.StatusCode = head.StatusCode;
    response.ContentLength = head.ContentLength;
    response.Address = head.Address;
    for (const auto& [name, value] : head.Fields) {
        try {
            response.Headers.Add(name, value);
        } catch (...) {
            // A malformed field from the server is left out rather than failing the transfer.
        }
    }
    return response;
}

// Hands the transport's answer to a sink of this layer.
class SinkAdapter : public http::IResponseSink {
public:
    explicit SinkAdapter(IHttpBodySink& sink) : sink_(sink) {}
    bool OnResponseStart(const http::ResponseHead& head) override
    {
        return sink_.OnResponseStart(ToResponse(head));
    }
    void OnData(std::string_view bytes) override { sink_.OnData(bytes); }

private:
    // A reference only: the sink must outlive the adapter, which lives on the stack of a single
    // transfer.
    IHttpBodySink& sink_;
};

// Runs a transfer, reporting the transport's failures as this layer's error.
template <typename Transfer> auto Translated(Transfer&& transfer)
{
    // Cancellation and exceptions thrown by a sink are not TransportError, so they pass through
    // unchanged.
    try {
        return transfer();
    } catch (const http::TransportError& error) {
        throw HttpRequestError(error.what(), error.Failure());
    }
}

} // namespace

HttpClient::HttpClient(HttpClientHandler handler) : handler_(handler)
{}

void HttpClient::SetMaxResponseContentBufferSize(std::int64_t bytes)
{
    if (bytes < 1)
        throw std::invalid_argument("a response buffer limit must be positive, not " +
                                    std::to_string(bytes));
    maxBuffer_ = bytes;
}

async::Task<HttpResponseMessage> HttpClient::SendAsync(HttpRequestMessage request,
                                                       async::CancellationToken token)
{
    // Everything needed from the client is taken here; the pool work below does not touch it.
    auto transfer = MakeRequest(*this, request);
    auto content = request.Content;
    const auto limit = MaxResponseContentBufferSize();
    // The captured references point into this coroutine's frame, which stays suspended at the
    // co_await while the work runs.
    auto work = [&transfer, &content, &token, limit] {
        // Read outside Translated, so a file that cannot be opened surfaces as FileContent's own
        // runtime_error.
        if (content)
            transfer.Body = content->ReadAsBytes();
        return Translated([&] {
            auto fetched = http::HttpTransport::Fetch(transfer, token, limit);
            auto response = ToResponse(fetched.Head);
            response.Body = std::move(fetched.Body);
            return response;
        });
    };
    auto response = co_await async::RunOnPool(std::move(work));
    co_return response;
}

async::Task<HttpResponseMessage> HttpClient::SendStreamingAsync(HttpRequestMessage request,
                                                                std::shared_ptr<IHttpBodySink> sink,
                                                                async::CancellationToken token)
{
    // No buffer limit is taken for a streamed body, but the client's Timeout still applies through
    // the transfer's rules.
    auto transfer = MakeRequest(*this, request);
    auto content = request.Content;
    auto work = [&transfer, &content, &sink, &token] {
        if (content)
            transfer.Body = content->ReadAsBytes();
        return Translated([&] {
            // The sink must not be null. It sees the head through the adapter, and the caller gets
            // a separately built response once the transfer ends.
            SinkAdapter adapter(*sink);
            return ToResponse(http::HttpTransport::Perform(transfer, adapter, token));
        });
    };
    auto response = co_await async::RunOnPool(std::move(work));
    co_return response;
}

} // namespace tavlo::net
