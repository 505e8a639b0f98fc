#pragma once

#include "net/TypedRestServiceBase.h"

#include <google/protobuf/message_lite.h>

#include <type_traits>

namespace tavlo::net {

// The Protocol Buffers flavour: request bodies are serialized messages (no media type), answers
// are parsed into TResult, failure bodies into the service's error message. TResult is always a
// message type; there is no raw-text case.
class BinaryRestServiceBase : public TypedRestServiceBase<BinaryRestServiceBase> {
public:
    using TypedRestServiceBase::TypedRestServiceBase;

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
    friend class TypedRestServiceBase<BinaryRestServiceBase>;
    template <typename T> models::OperationResult<T> ReadAnswer(const HttpResponseMessage& response)
    {
        return HandleResponse<T>(response);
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
