#pragma once

#include "core/app/playlists/PlaylistContent.h"
#include "net/HttpClient.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/base/Logger.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tavlo::app {

// Fetches a playlist's bytes over HTTP. Failures are answers, not errors; their texts never
// hold the address. Shared; any thread.
class HttpPlaylistSource {
public:
    HttpPlaylistSource(std::shared_ptr<net::HttpClient> client,
                       std::shared_ptr<base::ILoggerFactory> loggers);

    // With HTTP basic credentials when a user name or a password is given. An answer announced
    // or grown larger than `limit` bytes is refused.
    async::Task<PlaylistDownload> FetchAsync(std::string address, std::string userName,
                                             std::string password, std::uint64_t limit,
                                             async::CancellationToken token);

private:
    std::shared_ptr<net::HttpClient> client_;
    std::shared_ptr<base::ILogger> logger_;
};

} // namespace tavlo::app
