/*
 * Builds the download client by laying positive preferences over the default low-speed limits in
 * the handler, then handing that handler to a client without an overall time-out.
 */
#include "core/app/playlists/LoadClient.h"

namespace tavlo::app {

net::HttpClientHandler LoadClient::Handler(const base::Preferences* preferences)
{
    net::HttpClientHandler handler;
    handler.LowSpeedLimit = kMinBytesPerSecond;
    handler.LowSpeedTime = base::TimeSpan::FromSeconds(double(kWindowSeconds));
    if (!preferences)
        return handler;
    // Each setting is judged alone: a rate of 0 with a window of 60 keeps 1024 bytes per second,
    // measured over 60 seconds.
    if (const auto rate = preferences->GetInt(kMinBytesPerSecondSetting); rate && *rate > 0)
        handler.LowSpeedLimit = long(*rate);
    if (const auto window = preferences->GetInt(kWindowSetting); window && *window > 0)
        handler.LowSpeedTime = base::TimeSpan::FromSeconds(double(*window));
    return handler;
}

std::shared_ptr<net::HttpClient> LoadClient::Create(const base::Preferences* preferences)
{
    auto client = std::make_shared<net::HttpClient>(Handler(preferences));
    client->SetTimeout(base::TimeSpan());
    return client;
}

} // namespace tavlo::app
