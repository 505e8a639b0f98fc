#pragma once

#include "core/models/OperationResult.h"
#include "net/HttpClient.h"
#include "net/RestServiceSettings.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/base/Logger.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tavlo::net {

// The base of every REST service client: a fresh configured client per request, the access
// token, re-authentication and a complete repeat after status 401, and a start and an end log
// line per request. The flavours (JSON, Protocol Buffers) build bodies and read answers.
// Requests may run concurrently from any thread; the caller keeps the service alive until its
// calls have ended.
class RestServiceBase {
public:
    static constexpr std::string_view kMethodA = "POST";
    static constexpr std::string_view kMethodB = "PUT";
    static constexpr std::string_view kMethodC = "PATCH";
    static constexpr std::string_view kMethodD = "GET";
    static constexpr std::string_view kAuthorizationScheme = "Bearer";

    RestServiceBase(std::shared_ptr<HttpClientFactory> clientFactory,
                    std::shared_ptr<RestServiceSettings> settings,
                    std::shared_ptr<HttpClientConfiguration> clientConfiguration,
                    std::shared_ptr<base::ILoggerFactory> loggerFactory);
    virtual ~RestServiceBase() = default;
    RestServiceBase(const RestServiceBase&) = delete;
    RestServiceBase& operator=(const RestServiceBase&) = delete;

protected:
    using RequestFactory = std::function<HttpRequestMessage()>;

    // What one call ended with: the final answer, or a transport failure as an error record.
    struct Exchange {
        std::optional<HttpResponseMessage> Response;
        std::optional<models::ServiceError> TransportError;
    };

    // Renews whatever GetAccessTokenAsync hands out next.
    virtual async::Task<void> ReauthenticateAsync(async::CancellationToken token) = 0;
    virtual async::Task<std::optional<std::string>>
    GetAccessTokenAsync(async::CancellationToken token) = 0;

    std::shared_ptr<HttpClient> CreateHttpClient();
    // Adds "Authorization: Bearer <token>" when there is a token.
    async::Task<HttpRequestMessage> ApplyAuthorizationAsync(HttpRequestMessage request,
                                                            async::CancellationToken token);
    // The one pipeline behind every typed request. `build` makes a fresh request for every
    // send. Each call counts its own re-authentications, so one caller's 401 answers end after
    // the limit whatever other calls receive. Transport failures come back as TransportError;
    // cancellation and failures of the hooks are thrown.
    async::Task<Exchange> SendWithReauthenticationAsync(std::string operation, std::string address,
                                                        RequestFactory build,
                                                        async::CancellationToken token);

    base::ILogger& Logger();
    // The concrete service's type, for log lines.
    std::string ServiceTypeName() const;
    const RestServiceSettings& Settings() const { return *settings_; }
    base::ILoggerFactory& LoggerFactory() { return *loggerFactory_; }

private:
    std::shared_ptr<RestServiceSettings> settings_;
    std::shared_ptr<HttpClientConfiguration> clientConfiguration_;
    std::shared_ptr<base::ILoggerFactory> loggerFactory_;
    std::shared_ptr<HttpClientFactory> clientFactory_;
    std::once_flag loggerOnce_;
    std::shared_ptr<base::ILogger> logger_;
};

} // namespace tavlo::net
