/*
 * Registers and unregisters devices with a push hub over HTTP. PushHubConnection::Parse turns a
 * setting into an address and an optional key, or nothing if it is unusable. Both public calls
 * build a JSON body and send it through PostAsync, which adds the key as a bearer token and throws
 * PushHubError for any status that is not a success.
 */
#include "net/PushHubClient.h"

#include "net/EncodingHelpers.h"
#include "net/HttpClient.h"
#include "platform/base/AsciiText.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/Redaction.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace tavlo::net {

namespace {

bool IsHttpAddress(const std::string& address)
{
    // The lengths 7 and 8 are those of the schemes, so a scheme with nothing after it is refused.
    return (base::StartsWithIgnoringAsciiCase(address, "http://") && address.size() > 7) ||
           (base::StartsWithIgnoringAsciiCase(address, "https://") && address.size() > 8);
}

// Whether the address's host is this machine (localhost, 127.0.0.0/8, [::1]).
bool IsLoopbackAddress(const std::string& address)
{
    // Relies on the address containing "://", which Parse has checked before calling.
    auto host = std::string_view(address).substr(address.find("://") + 3);
    host = host.substr(0, host.find_first_of("/?#"));
    if (const auto at = host.rfind('@'); at != std::string_view::npos)
        host.remove_prefix(at + 1);
    if (host.starts_with("["))
        return host.starts_with("[::1]");
    host = host.substr(0, host.find(':'));
    // The digits test keeps a name such as 127.example.com from passing as a local address.
    const bool numeric = host.find_first_not_of("0123456789.") == std::string_view::npos;
    return base::ToLowerAscii(host) == "localhost" || (numeric && host.starts_with("127."));
}

} // namespace

std::optional<PushHubConnection> PushHubConnection::Parse(const std::string& connectionString)
{
    PushHubConnection connection;
    const auto text = std::string(base::TrimAsciiSpace(connectionString));
    if (text.find('=') == std::string::npos || IsHttpAddress(text)) {
        connection.Address = text;
    } else {
        std::size_t start = 0;
        while (start <= text.size()) {
            auto end = text.find(';', start);
            if (end == std::string::npos)
                end = text.size();
            const auto part = text.substr(start, end - start);
            // Only the first "=" splits, so a key ending in "==" stays whole. Unknown names are
            // ignored, and a repeated name takes its last value.
            const auto equals = part.find('=');
            if (equals != std::string::npos) {
                const auto name = base::ToLowerAscii(base::TrimAsciiSpace(part.substr(0, equals)));
                auto value = std::string(base::TrimAsciiSpace(part.substr(equals + 1)));
                if (name == "address")
                    connection.Address = std::move(value);
                else if (name == "key")
                    connection.Key = std::move(value);
            }
            start = end + 1;
        }
    }
    while (!connection.Address.empty() && connection.Address.back() == '/')
        connection.Address.pop_back();
    if (!IsHttpAddress(connection.Address))
        return std::nullopt;
    // The key is a secret: it travels in the clear only to this machine.
    if (!connection.Key.empty() &&
        !base::StartsWithIgnoringAsciiCase(connection.Address, "https://") &&
        !IsLoopbackAddress(connection.Address))
        return std::nullopt;
    return connection;
}

HttpPushHubClient::HttpPushHubClient(PushHubConnection connection, std::string hubPath)
    : connection_(std::move(connection)), hubPath_(std::move(hubPath)),
      client_(std::make_shared<HttpClient>())
{
    client_->SetTimeout(base::TimeSpan::FromSeconds(30));
}

async::Task<void> HttpPushHubClient::UnregisterAllAsync(std::string tokenBytes,
                                                        async::CancellationToken token)
{
    // The token is raw bytes, which dump would reject when they are not valid UTF-8; hex digits
    // avoid that.
    nlohmann::json body = {{"deviceToken", EncodingHelpers::ToHex(tokenBytes)}};
    co_await PostAsync("/registrations/unregister", body.dump(), std::move(token));
}

async::Task<void> HttpPushHubClient::RegisterNativeAsync(std::string tokenBytes,
                                                         std::vector<std::string> tags,
                                                         async::CancellationToken token)
{
    // An empty tag list is sent as []. A tag that is not valid UTF-8 makes dump throw before
    // anything is sent.
    nlohmann::json body = {
        {"deviceToken", EncodingHelpers::ToHex(tokenBytes)}, {"kind", "native"}, {"tags", tags}};
    co_await PostAsync("/registrations", body.dump(), std::move(token));
}

async::Task<void> HttpPushHubClient::PostAsync(std::string route, std::string body,
                                               async::CancellationToken token)
{
    HttpRequestMessage request;
    request.Method = "POST";
    // The hub's name is a setting, but it still goes into the address escaped.
    request.Address = connection_.Address + "/hubs/" + base::PercentEncode(hubPath_) + route;
    request.Content = std::make_shared<StringContent>(std::move(body), "application/json");
    if (!connection_.Key.empty())
        request.Headers.Set("Authorization", "Bearer " + connection_.Key);
    // The copy keeps the HTTP client alive during the await. The error text below still reads
    // members, so this object has to live until the task completes.
    auto client = client_;
    const auto response = co_await client->SendAsync(std::move(request), std::move(token));
    if (!response.IsSuccessStatusCode())
        throw PushHubError("push hub '" + hubPath_ + "' at " +
                           base::RedactAddress(connection_.Address) + " answered status " +
                           std::to_string(response.StatusCode) + " to " + route);
}

} // namespace tavlo::net
