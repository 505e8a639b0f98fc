#pragma once

#include "net/RestServiceSettings.h"
#include "platform/base/TimeSpan.h"

#include <memory>
#include <string>

namespace tavlo::net {

// The application's media type and version.
class IAppFormatSource {
public:
    virtual ~IAppFormatSource() = default;
    virtual std::string MediaType() const = 0;
    virtual std::string Version() const = 0;
};

// This installation's device identifier.
class IDeviceIdSource {
public:
    virtual ~IDeviceIdSource() = default;
    virtual std::string DeviceId() const = 0;
};

// The operating system's major version and name.
class IPlatformSource {
public:
    virtual ~IPlatformSource() = default;
    virtual std::int32_t OsMajorVersion() const = 0;
    virtual std::string PlatformName() const = 0;
};

// Puts the application's standard headers on every new client of the REST service and supplies
// its limits. The providers are asked at every configuration.
class HttpClientConfigurator : public HttpClientConfiguration, public RestServiceSettings {
public:
    HttpClientConfigurator(std::shared_ptr<IAppFormatSource> format,
                           std::shared_ptr<IDeviceIdSource> device,
                           std::shared_ptr<IPlatformSource> platform);

    // Accept, User-Agent, X-Tavlo-Device, X-Tavlo-Os-Version, X-Tavlo-Platform; and Timeout.
    void Configure(HttpClient& client) override;

    std::string MediaType() const override;
    std::int32_t MaxResponseContentBufferSize() const override { return 20'000 * 1'024; }
    std::int32_t MaxReauthenticationAttempts() const override { return 3; }
    // The whole-request time-out of REST calls: 2.0 minutes.
    base::TimeSpan Timeout() const { return base::TimeSpan::FromMinutes(2.0); }

private:
    std::shared_ptr<IAppFormatSource> format_;
    std::shared_ptr<IDeviceIdSource> device_;
    std::shared_ptr<IPlatformSource> platform_;
};

} // namespace tavlo::net
