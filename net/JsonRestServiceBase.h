#pragma once

#include "net/TypedRestServiceBase.h"

#include <nlohmann/json.hpp>

#include <type_traits>

namespace tavlo::net {

// The JSON flavour: bodies are serialized with nlohmann::json (to_json / from_json of the record
// types), answers are read into OperationResult<T>. With T = std::string a success answer's body
// is handed over as it is.
class JsonRestServiceBase : public TypedRestServiceBase<JsonRestServiceBase> {
public:
    using TypedRestServiceBase::TypedRestServiceBase;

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
    friend class TypedRestServiceBase<JsonRestServiceBase>;
    template <typename T> models::OperationResult<T> ReadAnswer(const HttpResponseMessage& response)
    {
        return ReadResult<T>(response);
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
