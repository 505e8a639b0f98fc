#pragma once

#include "core/app/playlists/CoordinatorServices.h"
#include "core/app/playlists/PlaylistContentReader.h"
#include "core/data/LocalStore8.h"
#include "net/HttpClient.h"
#include "platform/base/Logger.h"

namespace tavlo::app {

// Downloads playlists over HTTP (or reads a local file) into memory and imports the stored playlist
// a lookup names. Failures are answers, not errors; their texts never hold the address. Shared; any
// thread.
class HttpPlaylistSource : public IPlaylistSource {
public:
    HttpPlaylistSource(std::shared_ptr<net::HttpClient> client,
                       std::shared_ptr<PlaylistContentReader> reader,
                       std::shared_ptr<data::LocalStore8> playlists,
                       std::shared_ptr<base::ILoggerFactory> loggers);

    async::Task<PlaylistDownload> DownloadAsync(std::string address,
                                                async::CancellationToken token) override;
    async::Task<PlaylistDownload> DownloadAsync(std::string address, std::string userName,
                                                std::string password,
                                                async::CancellationToken token) override;
    async::Task<PlaylistImport> ImportAsync(PlaylistLookup lookup,
                                            async::CancellationToken token) override;

private:
    async::Task<PlaylistDownload> SendAsync(net::HttpRequestMessage request,
                                            async::CancellationToken token);

    std::shared_ptr<net::HttpClient> client_;
    std::shared_ptr<PlaylistContentReader> reader_;
    std::shared_ptr<data::LocalStore8> playlists_;
    std::shared_ptr<base::ILogger> logger_;
};

} // namespace tavlo::app
