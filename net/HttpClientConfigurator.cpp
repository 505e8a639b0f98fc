/*
 * Stamps a client with default headers and a time-out, using values asked of three providers at
 * the time of the call.
 */
#include "net/HttpClientConfigurator.h"

#include "net/HttpClient.h"

namespace tavlo::net {

HttpClientConfigurator::HttpClientConfigurator(std::shared_ptr<IAppFormatSource> format,
                                               std::shared_ptr<IDeviceIdSource> device,
                                               std::shared_ptr<IPlatformSource> platform)
    : format_(std::move(format)), device_(std::move(device)), platform_(std::move(platform))
{}

void HttpClientConfigurator::Configure(HttpClient& client)
{
    auto& headers = client.DefaultRequestHeaders();
    // Add appends rather than replaces, so configuring the same client twice would send each of
    // these fields twice. A media type "application/json" gives "application/json; q=1.0".
    headers.Add("Accept", format_->MediaType() + "; q=1.0");
    headers.Add("User-Agent", "Tavlo/" + format_->Version());
    headers.Add("X-Tavlo-Device", device_->DeviceId());
    headers.Add("X-Tavlo-Os-Version", "os-" + std::to_string(platform_->OsMajorVersion()));
    headers.Add("X-Tavlo-Platform", platform_->PlatformName());
    client.SetTimeout(Timeout());
}

std::string HttpClientConfigurator::MediaType() const
{
    return format_->MediaType();
}

} // namespace tavlo::net
