/*
 * Sends the requests of REST services with an access token, and repeats them after a 401 once
 * reauthentication has run. SendWithReauthenticationAsync drives each attempt: a new client, a
 * newly built request, the current token, then the send. A response of any status and a transport
 * error both come back in the Exchange, while other exceptions pass to the caller. The task uses
 * the service's members throughout, so the service must outlive it.
 */
#include "net/RestServiceBase.h"

#include "platform/base/Redaction.h"
#include "platform/di/TypeName.h"

#include <chrono>
#include <stdexcept>
#include <typeindex>

namespace tavlo::net {

namespace {
// Writes the end line when the request leaves, however it leaves.
class EndLine {
public:
    // Keeps a reference to the logger, which must outlive this object; the clock starts here.
    EndLine(base::ILogger& logger, std::string type, std::string address)
        : logger_(logger), type_(std::move(type)), address_(std::move(address)),
          start_(std::chrono::steady_clock::now())
    {}
    // Catches everything, since an exception leaving a destructor would end the program.
    ~EndLine()
    {
        try {
            const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - start_);
            logger_.Debug("{} request to {} ended after {} ms", type_, address_, elapsed.count());
        } catch (...) {
            // A failing log line must not replace the request's own outcome.
        }
    }
    EndLine(const EndLine&) = delete;
    EndLine& operator=(const EndLine&) = delete;

private:
    base::ILogger& logger_;
    std::string type_;
    std::string address_;
    std::chrono::steady_clock::time_point start_;
};
} // namespace

RestServiceBase::RestServiceBase(std::shared_ptr<HttpClientFactory> clientFactory,
                                 std::shared_ptr<RestServiceSettings> settings,
                                 std::shared_ptr<HttpClientConfiguration> clientConfiguration,
                                 std::shared_ptr<base::ILoggerFactory> loggerFactory)
    : settings_(std::move(settings)), clientConfiguration_(std::move(clientConfiguration)),
      loggerFactory_(std::move(loggerFactory)), clientFactory_(std::move(clientFactory))
{
    if (!settings_ || !clientConfiguration_ || !loggerFactory_ || !clientFactory_)
        throw std::invalid_argument("a REST service needs a client factory, settings, a client "
                                    "configuration and a logger factory");
}

// Gives the name of the most derived class, but during construction only that of the class whose
// constructor is running.
std::string RestServiceBase::ServiceTypeName() const
{
    return di::TypeName(std::type_index(typeid(*this)));
}

// Safe to call from several threads at once: one creates the logger and the others wait. If
// creation throws, the next call tries again.
base::ILogger& RestServiceBase::Logger()
{
    // Created on first use: the concrete type is known only after construction.
    std::call_once(loggerOnce_,
                   [this] { logger_ = loggerFactory_->CreateLogger(ServiceTypeName()); });
    return *logger_;
}

std::shared_ptr<HttpClient> RestServiceBase::CreateHttpClient()
{
    HttpClientHandler handler;
    handler.AutomaticDecompression = true;
    auto client = clientFactory_->CreateClient(handler);
    const auto limit = settings_->MaxResponseContentBufferSize();
    // Zero or less leaves the client's own limit in place.
    if (limit > 0)
        client->SetMaxResponseContentBufferSize(limit);
    // Runs last, so the configuration sees the limit already applied and can change it.
    clientConfiguration_->Configure(*client);
    return client;
}

// Without a token, or with an empty one, the request goes out as it was built.
async::Task<HttpRequestMessage>
RestServiceBase::ApplyAuthorizationAsync(HttpRequestMessage request, async::CancellationToken token)
{
    const auto accessToken = co_await GetAccessTokenAsync(token);
    if (accessToken && !accessToken->empty())
        request.Headers.Set("Authorization",
                            std::string(kAuthorizationScheme) + " " + *accessToken);
    co_return request;
}

async::Task<RestServiceBase::Exchange>
RestServiceBase::SendWithReauthenticationAsync(std::string operation, std::string address,
                                               RequestFactory build, async::CancellationToken token)
{
    const auto type = ServiceTypeName();
    const auto shown = base::RedactAddress(address);
    int attempts = 0;
    for (;;) {
        // Client and request are made anew for each attempt, because sending moves the request
        // away.
        auto client = CreateHttpClient();
        Logger().Debug("{} {} to {} (time-out {} s)", type, operation, shown,
                       client->Timeout().TotalSeconds());
        // Lives for one pass of the loop, so every attempt gets its own end line. The time
        // includes fetching the token and, after a 401, the reauthentication.
        EndLine endLine(Logger(), type, shown);
        auto request = build();
        auto authorized = co_await ApplyAuthorizationAsync(std::move(request), token);
        Exchange exchange;
        try {
            auto response = co_await client->SendAsync(std::move(authorized), token);
            exchange.Response = std::move(response);
        } catch (const HttpRequestError& error) {
            // Kept as a value so that the caller gets a result instead of an exception; a
            // transport error is not retried.
            exchange.TransportError = models::ServiceError{"transport", error.what()};
        }
        if (exchange.TransportError) {
            Logger().Warning("{} {} to {} failed: {}", type, operation, shown,
                             exchange.TransportError->Message);
            co_return exchange;
        }
        const int limit = settings_->MaxReauthenticationAttempts();
        // With a limit of 2, three 401 answers in a row mean two reauthentications and three
        // sends, and the third 401 is returned. With a limit of 0 the first one is.
        if (exchange.Response->StatusCode == 401 && attempts < limit) {
            ++attempts;
            // The next pass asks for the access token again, so it picks up whatever this call
            // renewed.
            co_await ReauthenticateAsync(token);
            continue;
        }
        co_return exchange;
    }
}

} // namespace tavlo::net
