#pragma once

#include "net/RestServiceBase.h"

#include <google/protobuf/message_lite.h>

#include <type_traits>

namespace tavlo::net {

// The Protocol Buffers flavour: request bodies are serialized messages (no media type), answers
// are parsed into TResult, failure bodies into the service's error message. TResult is always a
// message type; there is no raw-text case.
class BinaryRestServiceBase : public RestServiceBase {
public:
    using RestServiceBase::RestServiceBase;

    template <typename TResult>
    async::Task<models::OperationResult<TResult>> RequestAsync(std::string address,
                                                               async::CancellationToken token = {})
    {
        RequestFactory build = [address] {
            HttpRequestMessage request;
            request.Method = std::string(kMethodD);
            request.Address = address;
            return request;
        };
        auto exchange = co_await SendWithReauthenticationAsync("RequestAsync", address,
                                                               std::move(build), token);
        auto result = Finish<TResult>(std::move(exchange));
        co_return result;
    }

    template <typename TBody, typename TResult>
    async::Task<models::OperationResult<TResult>> SendAsync(std::string method, std::string address,
                                                            TBody body,
                                                            async::CancellationToken token = {})
    {
        RequestFactory build = [method, address, body] {
            return CreateRequest(method, address, body);
        };
        auto exchange = co_await SendWithReauthenticationAsync("SendAsync " + method, address,
                                                               std::move(build), token);
        auto result = Finish<TResult>(std::move(exchange));
        co_return result;
    }

    template <typename TBody, typename TResult>
    async::Task<models::OperationResult<TResult>>
    SendWithMethodAAsync(std::string address, TBody body, async::CancellationToken token = {})
    {
        return SendAsync<TBody, TResult>(std::string(kMethodA), std::move(address), std::move(body),
                                         std::move(token));
    }
    template <typename TBody, typename TResult>
    async::Task<models::OperationResult<TResult>>
    SendWithMethodBAsync(std::string address, TBody body, async::CancellationToken token = {})
    {
        return SendAsync<TBody, TResult>(std::string(kMethodB), std::move(address), std::move(body),
                                         std::move(token));
    }
    template <typename TBody, typename TResult>
    async::Task<models::OperationResult<TResult>>
    SendWithMethodCAsync(std::string address, TBody body, async::CancellationToken token = {})
    {
        return SendAsync<TBody, TResult>(std::string(kMethodC), std::move(address), std::move(body),
                                         std::move(token));
    }

    // The request CreateRequest builds: the serialized body, no media type.
    template <typename TBody>
    static HttpRequestMessage CreateRequest(std::string method, std::string address,
                                            const TBody& body)
    {
        static_assert(std::is_base_of_v<google::protobuf::MessageLite, TBody>,
                      "binary bodies are Protocol Buffers messages");
        HttpRequestMessage request;
        request.Method = std::move(method);
        request.Address = std::move(address);
        request.Content = std::make_shared<ByteArrayContent>(body.SerializeAsString());
        return request;
    }

protected:
    template <typename T>
    models::OperationResult<T> HandleResponse(const HttpResponseMessage& response)
    {
        static_assert(std::is_base_of_v<google::protobuf::MessageLite, T>,
                      "binary answers are Protocol Buffers messages");
        models::OperationResult<T> result;
        result.StatusCode = response.StatusCode;
        if (!response.IsSuccessStatusCode()) {
            result.Error = ReadError(response);
            return result;
        }
        T message;
        if (message.ParseFromString(response.Body))
            result.Data = std::move(message);
        else
            result.Error = UnreadableBody(response, message.GetTypeName());
        return result;
    }

private:
    template <typename T> models::OperationResult<T> Finish(Exchange exchange)
    {
        if (exchange.TransportError) {
            models::OperationResult<T> result;
            result.Error = std::move(exchange.TransportError);
            return result;
        }
        return HandleResponse<T>(*exchange.Response);
    }

    // The failure body as the service's error message; zero bytes give the empty message.
    static models::ServiceError ReadError(const HttpResponseMessage& response);
    static models::ServiceError UnreadableBody(const HttpResponseMessage& response,
                                               const std::string& type);
};

class BinaryRestService : public BinaryRestServiceBase {
public:
    using BinaryRestServiceBase::BinaryRestServiceBase;
};

// Without authentication: no token, and a 401 is repeated without doing anything first.
class AnonymousBinaryRestService : public BinaryRestServiceBase {
public:
    using BinaryRestServiceBase::BinaryRestServiceBase;

protected:
    async::Task<void> ReauthenticateAsync(async::CancellationToken) override { co_return; }
    async::Task<std::optional<std::string>> GetAccessTokenAsync(async::CancellationToken) override
    {
        co_return std::nullopt;
    }
};

} // namespace tavlo::net
