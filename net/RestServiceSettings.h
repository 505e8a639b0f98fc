#pragma once

#include <cstdint>
#include <string>

namespace tavlo::net {

class HttpClient;

// Limits of a REST service and the media type of its JSON bodies.
class RestServiceSettings {
public:
    virtual ~RestServiceSettings() = default;
    virtual std::string MediaType() const = 0;
    // Bytes of one buffered answer; 0 or less keeps the client's default.
    virtual std::int32_t MaxResponseContentBufferSize() const = 0;
    // Re-authentications one call may make after answers with status 401.
    virtual std::int32_t MaxReauthenticationAttempts() const = 0;
};

// Finishes every new HTTP client of a service (default headers and the like).
class HttpClientConfiguration {
public:
    virtual ~HttpClientConfiguration() = default;
    virtual void Configure(HttpClient& client) = 0;
};

} // namespace tavlo::net
