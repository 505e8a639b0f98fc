#pragma once

#include "net/HttpClient.h"
#include "net/RestServiceSettings.h"
#include "platform/async/Task.h"

#include <atomic>
#include <functional>
#include <memory>

namespace tavlo::net::testing {

// Settings with the application's limits unless a test changes them.
class TestSettings : public RestServiceSettings {
public:
    std::string MediaType() const override { return "application/json"; }
    std::int32_t MaxResponseContentBufferSize() const override { return bufferSize; }
    std::int32_t MaxReauthenticationAttempts() const override { return attempts; }

    std::atomic<std::int32_t> bufferSize = 20'480'000;
    std::atomic<std::int32_t> attempts = 3;
};

// Short limits so that a stalled server fails a test in about a second.
class TestConfiguration : public HttpClientConfiguration {
public:
    void Configure(HttpClient& client) override
    {
        client.SetTimeout(base::TimeSpan::FromSeconds(2));
        client.DefaultRequestHeaders().Set("X-Test", "yes");
        ++configured;
    }
    std::atomic<int> configured = 0;
};

// Low-speed window of one second for the transport, so stalls end quickly.
class QuickFailFactory : public HttpClientFactory {
public:
    std::shared_ptr<HttpClient> CreateClient(HttpClientHandler handler) override
    {
        handler.LowSpeedTime = base::TimeSpan::FromSeconds(1);
        handler.ConnectTimeout = base::TimeSpan::FromSeconds(2);
        lastHandler = handler;
        return std::make_shared<HttpClient>(handler);
    }
    HttpClientHandler lastHandler;
};

} // namespace tavlo::net::testing
