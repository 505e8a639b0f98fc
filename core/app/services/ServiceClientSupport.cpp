/*
 * Gives the service client what it asks of its surroundings: device and version facts, the
 * language, tokens and an address check. One shared object fills many of the client's roles, so
 * CreateClient passes it repeatedly. The application has no account with the service, so the
 * access token is none, renewing does nothing and lookups come back empty. The asynchronous
 * answers do no waiting of their own; they only look at the token first.
 */
#include "core/app/services/ServiceClientSupport.h"

#include "platform/base/AsciiText.h"
#include "platform/device/DeviceInformation.h"

#include <cstdlib>

namespace tavlo::app {

ServiceClientSupport::ServiceClientSupport(std::shared_ptr<device::DeviceInformation> device,
                                           std::shared_ptr<IAppInfoService> appInfo)
    : device_(std::move(device)), appInfo_(std::move(appInfo))
{}

// Static and given the shared owner, because the client and the configurator both need to share
// ownership of the support object.
std::shared_ptr<net::IApiClient>
ServiceClientSupport::CreateClient(std::string address,
                                   std::shared_ptr<ServiceClientSupport> support,
                                   std::shared_ptr<base::ILoggerFactory> loggers,
                                   std::shared_ptr<net::DownloadFolderSource> folders)
{
    auto configurator = std::make_shared<net::HttpClientConfigurator>(support, support, support);
    return std::make_shared<net::ApiClient>(
        std::make_shared<net::DefaultHttpClientFactory>(), configurator, configurator,
        std::make_shared<net::ApiRoutes>(std::move(address)), support, support, std::move(loggers),
        support, support, support, support, std::move(folders));
}

std::string ServiceClientSupport::MediaType() const
{
    return kMediaType;
}

std::string ServiceClientSupport::Version() const
{
    // An unknown version is sent as "0" rather than left out.
    return appInfo_->VersionText().value_or("0");
}

std::string ServiceClientSupport::DeviceId() const
{
    return device_->IdentifierForVendor().value_or(std::string());
}

std::int32_t ServiceClientSupport::OsMajorVersion() const
{
    // The kernel's release ("6.1.0-18-amd64") starts with its major number.
    return std::atoi(device_->SystemVersion().c_str());
}

std::string ServiceClientSupport::PlatformName() const
{
    return "linux";
}

std::optional<std::string> ServiceClientSupport::LanguageOfLocale(const std::string& locale)
{
    // Cuts off territory, encoding and modifier: "de_DE.UTF-8" gives "de". Without such a mark the
    // whole text is taken.
    const auto end = locale.find_first_of("_.@");
    const auto language = base::ToLowerAscii(locale.substr(0, end));
    // Only two or three letters pass as a language, so "C.UTF-8" and "POSIX" give none.
    if (language.size() < 2 || language.size() > 3 || language == "c")
        return std::nullopt;
    for (const char c : language)
        if (c < 'a' || c > 'z')
            return std::nullopt;
    return language;
}

std::string ServiceClientSupport::DefaultLanguage() const
{
    // The variables that name the messages' language, in the order the C library reads them.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value)
            return LanguageOfLocale(value).value_or("en");
    // Reached only when none of the variables is set; a set one decides alone, so LC_ALL "C" gives
    // "en" even if LANG names German.
    return "en";
}

async::Task<void> ServiceClientSupport::RenewAsync(async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    co_return;
}

async::Task<std::string> ServiceClientSupport::DeviceTokenAsync(async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    // The device's identifier serves as its token, and is empty when the device has none.
    co_return DeviceId();
}

async::Task<std::optional<std::string>>
ServiceClientSupport::AccessTokenAsync(async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    co_return std::nullopt;
}

std::vector<net::ApiRecordE> ServiceClientSupport::ElementsFor(const std::string&)
{
    return {};
}

async::Task<std::string> ServiceClientSupport::LookupAsync(std::string,
                                                           async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    co_return std::string();
}

async::Task<bool> ServiceClientSupport::CheckAsync(std::string address,
                                                   async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    const bool web = base::StartsWithIgnoringAsciiCase(address, "http://") ||
                     base::StartsWithIgnoringAsciiCase(address, "https://");
    co_return web&& address.find_first_of(" \t\r\n") ==
        std::string::npos&& address.find("://") + 3 < address.size();
}

} // namespace tavlo::app
