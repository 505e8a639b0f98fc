#pragma once

#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavlo::net {

class HttpClient;

// Where the push hub is and what opens it; texts of the deployment's configuration.
class PushHubSettings {
public:
    virtual ~PushHubSettings() = default;
    // "Address=https://hub.example/;Key=<secret>" or just the address. A secret: never logged.
    virtual std::string ConnectionString() const = 0;
    // The hub's name.
    virtual std::string HubPath() const = 0;
};

// The parts of a hub connection text.
struct PushHubConnection {
    std::string Address;
    std::string Key;

    // None for an empty text, one without an http or https address, and one that would send
    // its key unencrypted to another machine (a key over http only to a loopback address).
    static std::optional<PushHubConnection> Parse(const std::string& connectionString);
};

// A hub answered with a failure status or could not be reached. The message names the hub and
// the status, never the key or the token.
class PushHubError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The hub's operations on this device's registrations; token bytes as the system gave them.
class IPushHubClient {
public:
    virtual ~IPushHubClient() = default;
    // Removes every registration of the token.
    virtual async::Task<void> UnregisterAllAsync(std::string tokenBytes,
                                                 async::CancellationToken token = {}) = 0;
    // Creates the native (not template) registration of the token with the tags.
    virtual async::Task<void> RegisterNativeAsync(std::string tokenBytes,
                                                  std::vector<std::string> tags,
                                                  async::CancellationToken token = {}) = 0;
};

// The hub's HTTP interface: POST <address>/hubs/<hub>/registrations/unregister with
// {"deviceToken": hex} and POST <address>/hubs/<hub>/registrations with {"deviceToken": hex,
// "kind": "native", "tags": [...]}, the key as a bearer token. Any status but 2xx fails.
class HttpPushHubClient : public IPushHubClient {
public:
    HttpPushHubClient(PushHubConnection connection, std::string hubPath);

    async::Task<void> UnregisterAllAsync(std::string tokenBytes,
                                         async::CancellationToken token = {}) override;
    async::Task<void> RegisterNativeAsync(std::string tokenBytes, std::vector<std::string> tags,
                                          async::CancellationToken token = {}) override;

private:
    async::Task<void> PostAsync(std::string route, std::string body,
                                async::CancellationToken token);

    PushHubConnection connection_;
    std::string hubPath_;
    std::shared_ptr<HttpClient> client_;
};

} // namespace tavlo::net
