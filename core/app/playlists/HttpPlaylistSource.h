#pragma once

#include "core/app/playlists/PlaylistBytePipe.h"
#include "core/app/playlists/PlaylistContent.h"
#include "net/HttpClient.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/base/Logger.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tavlo::app {

// Downloads a playlist over HTTP. Failures are answers, not errors; their texts never
// hold the address. Shared; any thread.
class HttpPlaylistSource {
public:
    HttpPlaylistSource(std::shared_ptr<net::HttpClient> client,
                       std::shared_ptr<base::ILoggerFactory> loggers);

    // Fetches with HTTP basic credentials when a user name or a password is given, handing the
    // body to `pipe` as it arrives: the answer's Data stays empty and Error is set when the
    // download failed (also when it was announced or grew larger than `limit` bytes). The pipe is
    // finished or failed when this ends, whatever the outcome. A reader that stops early ends the
    // transfer without an error.
    async::Task<PlaylistDownload> StreamAsync(std::string address, std::string userName,
                                              std::string password, std::uint64_t limit,
                                              std::shared_ptr<PlaylistBytePipe> pipe,
                                              async::CancellationToken token);

private:
    net::HttpRequestMessage Request(std::string address, const std::string& userName,
                                    const std::string& password) const;

    std::shared_ptr<net::HttpClient> client_;
    std::shared_ptr<base::ILogger> logger_;
};

} // namespace tavlo::app
