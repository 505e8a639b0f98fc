#pragma once

#include "core/app/CoreServices.h"
#include "net/ApiClient.h"
#include "net/ApiClientServices.h"
#include "net/HttpClientConfigurator.h"

#include <memory>

namespace tavlo::device {
class DeviceInformation;
} // namespace tavlo::device

namespace tavlo::app {

// What the client of the system's REST service needs from this application on a desktop: the
// headers that name the application and the machine, and a session without an account (a
// desktop does not sign in: no access token, nothing to renew, no element sources of its own).
// An address it is asked to check passes when it is an absolute http(s) address; whether the
// stream then plays is the player's to find out.
class ServiceClientSupport : public net::IAppFormatSource,
                             public net::IDeviceIdSource,
                             public net::IPlatformSource,
                             public net::IDefaultLanguageSource,
                             public net::ISessionService,
                             public net::IAccessTokenSource,
                             public net::IElementSource,
                             public net::IElementLookup,
                             public net::IAddressChecker {
public:
    static constexpr const char* kMediaType = "application/json";
    // The preference that names the system's REST service; a desktop has one only where the
    // user or whoever deployed the application configured it.
    static constexpr const char* kServiceAddressKey = "service.address";

    ServiceClientSupport(std::shared_ptr<device::DeviceInformation> device,
                         std::shared_ptr<IAppInfoService> appInfo);

    std::string MediaType() const override;
    std::string Version() const override;
    std::string DeviceId() const override;
    std::int32_t OsMajorVersion() const override;
    std::string PlatformName() const override;
    // The language of the user's locale ("de" of "de_DE.UTF-8"), "en" without one.
    std::string DefaultLanguage() const override;
    async::Task<void> RenewAsync(async::CancellationToken token) override;
    async::Task<std::string> DeviceTokenAsync(async::CancellationToken token) override;
    async::Task<std::optional<std::string>>
    AccessTokenAsync(async::CancellationToken token) override;
    std::vector<net::ApiRecordE> ElementsFor(const std::string& name) override;
    async::Task<std::string> LookupAsync(std::string elementId,
                                         async::CancellationToken token) override;
    async::Task<bool> CheckAsync(std::string address, async::CancellationToken token) override;

    // The client of the service at `address`, over this support and the default transport.
    static std::shared_ptr<net::IApiClient>
    CreateClient(std::string address, std::shared_ptr<ServiceClientSupport> support,
                 std::shared_ptr<base::ILoggerFactory> loggers,
                 std::shared_ptr<net::DownloadFolderSource> folders);

    // The language part of a locale name such as "pt_BR.UTF-8"; none for "C", "POSIX" or "".
    static std::optional<std::string> LanguageOfLocale(const std::string& locale);

private:
    std::shared_ptr<device::DeviceInformation> device_;
    std::shared_ptr<IAppInfoService> appInfo_;
};

} // namespace tavlo::app
