#pragma once

#include "net/RestServiceBase.h"

#include <nlohmann/json.hpp>

#include <type_traits>

namespace tavlo::net {

// The JSON flavour: bodies are serialized with nlohmann::json (to_json / from_json of the record
// types), answers are read into OperationResult<T>. With T = std::string a success answer's body
// is handed over as it is.
class JsonRestServiceBase : public RestServiceBase {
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

    // The same content object goes into every repeat.
    template <typename TResult>
    async::Task<models::OperationResult<TResult>>
    SendContentAsync(std::string address, std::shared_ptr<HttpContent> content,
                     async::CancellationToken token = {})
    {
        RequestFactory build = [address, content] {
            HttpRequestMessage request;
            request.Method = std::string(kMethodA);
            request.Address = address;
            request.Content = content;
            return request;
        };
        auto exchange = co_await SendWithReauthenticationAsync("SendContentAsync", address,
                                                               std::move(build), token);
        auto result = Finish<TResult>(std::move(exchange));
        co_return result;
    }

    template <typename TBody, typename TResult>
    async::Task<models::OperationResult<TResult>> SendAsync(std::string method, std::string address,
                                                            TBody body,
                                                            async::CancellationToken token = {})
    {
        RequestFactory build = [this, method, address, body] {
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

protected:
    template <typename TBody>
    HttpRequestMessage CreateRequest(std::string method, std::string address, const TBody& body)
    {
        HttpRequestMessage request;
        request.Method = std::move(method);
        request.Address = std::move(address);
        const nlohmann::json json = body;
        request.Content = std::make_shared<StringContent>(json.dump(), Settings().MediaType());
        return request;
    }

    template <typename T> models::OperationResult<T> ReadResult(const HttpResponseMessage& response)
    {
        models::OperationResult<T> result;
        result.StatusCode = response.StatusCode;
        if (!response.IsSuccessStatusCode()) {
            result.Error = ReadFailure(response);
            return result;
        }
        if constexpr (std::is_same_v<T, std::string>) {
            result.Data = response.Body;
        } else {
            try {
                const auto json =
                    response.Body.empty() ? nlohmann::json() : nlohmann::json::parse(response.Body);
                result.Data = json.template get<T>();
            } catch (const nlohmann::json::exception& error) {
                result.Error = UnreadableBody(response, error.what());
            }
        }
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
        return ReadResult<T>(*exchange.Response);
    }

    // Logs the failed answer and reads its error record; a body that is not one becomes an
    // error record naming the status and quoting the start of the body.
    models::ServiceError ReadFailure(const HttpResponseMessage& response);
    models::ServiceError UnreadableBody(const HttpResponseMessage& response, std::string_view why);
};

// A JSON service whose concrete class supplies the two authentication hooks.
class JsonRestService : public JsonRestServiceBase {
public:
    using JsonRestServiceBase::JsonRestServiceBase;
};

// A JSON service without authentication: no token is attached, and a 401 is repeated without
// doing anything first, up to the limit.
class AnonymousJsonRestService : public JsonRestServiceBase {
public:
    using JsonRestServiceBase::JsonRestServiceBase;

protected:
    async::Task<void> ReauthenticateAsync(async::CancellationToken) override { co_return; }
    async::Task<std::optional<std::string>> GetAccessTokenAsync(async::CancellationToken) override
    {
        co_return std::nullopt;
    }
};

} // namespace tavlo::net
