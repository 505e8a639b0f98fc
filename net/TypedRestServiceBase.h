/*
 * Gives each body flavour the same typed calls by static dispatch: the flavour builds requests and
 * reads answers, while sending is left to SendWithReauthenticationAsync of the base. Each call
 * wraps its request in a factory, awaits the exchange and hands it to Finish, which turns it into
 * a result. The calls with a fixed method only forward to SendAsync.
 */
#pragma once

#include "net/RestServiceBase.h"

#include <string>

namespace tavlo::net {

// The request forms that every body flavour offers. `Flavour` derives from this class, makes it
// a friend, and supplies CreateRequest(method, address, body) and ReadAnswer<T>(response).
template <typename Flavour> class TypedRestServiceBase : public RestServiceBase {
public:
    using RestServiceBase::RestServiceBase;

    template <typename TResult>
    async::Task<models::OperationResult<TResult>> RequestAsync(std::string address,
                                                               async::CancellationToken token = {})
    {
        // The factory owns a copy of the address, so it can build the same request again whenever
        // it is called, while the original still serves as an argument below.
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
        // The cast holds only because Flavour derives from this very class. The factory keeps the
        // bare pointer, so the service must live until the task has finished.
        auto* flavour = static_cast<Flavour*>(this);
        // Captures copies, so TBody must be copyable; CreateRequest sees them as const because the
        // lambda is not mutable, and each call starts from the same body.
        RequestFactory build = [flavour, method, address, body] {
            return flavour->CreateRequest(method, address, body);
        };
        auto exchange = co_await SendWithReauthenticationAsync("SendAsync " + method, address,
                                                               std::move(build), token);
        auto result = Finish<TResult>(std::move(exchange));
        co_return result;
    }

    // Not a coroutine: it moves its arguments into SendAsync and returns that task, so no extra
    // frame is made. The next two work alike.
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
    // A transport error becomes the result's error and returns before Response is touched. Without
    // such an error the exchange must hold a response, since it is dereferenced unchecked.
    template <typename T> models::OperationResult<T> Finish(Exchange exchange)
    {
        if (exchange.TransportError) {
            models::OperationResult<T> result;
            result.Error = std::move(exchange.TransportError);
            return result;
        }
        return static_cast<Flavour*>(this)->template ReadAnswer<T>(*exchange.Response);
    }
};

} // namespace tavlo::net
