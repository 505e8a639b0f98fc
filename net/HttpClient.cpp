#include "net/HttpClient.h"

#include "net/detail/CurlTransfer.h"
#include "platform/async/RunOn.h"

#include <stdexcept>

namespace tavlo::net {

namespace {
detail::CurlTransferOptions MakeOptions(const HttpClient& client, HttpRequestMessage& request)
{
    detail::CurlTransferOptions options;
    options.method = request.Method;
    options.address = request.Address;
    options.handler = client.Handler();
    options.maxBody = client.MaxResponseContentBufferSize();
    options.timeoutMs = long(client.Timeout().ToMilliseconds().count());
    // Request fields win over the client's defaults of the same name.
    for (const auto& [name, value] : client.DefaultRequestHeaders().Fields())
        if (!request.Headers.Contains(name))
            options.headers.Add(name, value);
    for (const auto& [name, value] : request.Headers.Fields())
        options.headers.Add(name, value);
    if (request.Content) {
        for (const auto& [name, value] : request.Content->Headers().Fields())
            options.headers.Set(name, value);
        options.hasBody = true;
    }
    return options;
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
    auto options = MakeOptions(*this, request);
    auto content = request.Content;
    auto work = [&options, &content, &token] {
        if (content)
            options.body = content->ReadAsBytes();
        return detail::PerformTransfer(options, nullptr, token);
    };
    auto response = co_await async::RunOnPool(std::move(work));
    co_return response;
}

async::Task<HttpResponseMessage> HttpClient::SendStreamingAsync(HttpRequestMessage request,
                                                                std::shared_ptr<IHttpBodySink> sink,
                                                                async::CancellationToken token)
{
    auto options = MakeOptions(*this, request);
    auto content = request.Content;
    auto work = [&options, &content, &sink, &token] {
        if (content)
            options.body = content->ReadAsBytes();
        return detail::PerformTransfer(options, sink.get(), token);
    };
    auto response = co_await async::RunOnPool(std::move(work));
    co_return response;
}

} // namespace tavlo::net
