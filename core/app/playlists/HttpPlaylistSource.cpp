#include "core/app/playlists/HttpPlaylistSource.h"

#include "core/app/playlists/LocalPlaylistFile.h"
#include "net/EncodingHelpers.h"
#include "platform/async/RunOn.h"
#include "platform/base/Redaction.h"

#include <stdexcept>

namespace tavlo::app {

HttpPlaylistSource::HttpPlaylistSource(std::shared_ptr<net::HttpClient> client,
                                       std::shared_ptr<PlaylistContentReader> reader,
                                       std::shared_ptr<data::LocalStore8> playlists,
                                       std::shared_ptr<base::ILoggerFactory> loggers)
    : client_(std::move(client)), reader_(std::move(reader)), playlists_(std::move(playlists))
{
    if (!client_ || !reader_ || !playlists_ || !loggers)
        throw std::invalid_argument("HttpPlaylistSource needs a client, a reader, the playlist "
                                    "store and a logger factory");
    logger_ = loggers->CreateLogger("HttpPlaylistSource");
}

async::Task<PlaylistDownload> HttpPlaylistSource::SendAsync(net::HttpRequestMessage request,
                                                            async::CancellationToken token)
{
    PlaylistDownload result;
    const std::string redacted = base::RedactAddress(request.Address);
    std::optional<std::string> failure;
    try {
        auto response = co_await client_->SendAsync(std::move(request), token);
        result.StatusCode = response.StatusCode;
        if (response.IsSuccessStatusCode())
            result.Data = std::move(response.Body);
        else
            result.Error = "The playlist server answered with status " +
                           std::to_string(response.StatusCode) + ".";
    } catch (const net::HttpRequestError& e) {
        failure = base::RedactText(e.what());
        result.Error = "The playlist server could not be reached.";
    }
    if (failure)
        logger_->Warning("Download of {} failed: {}", redacted, *failure);
    co_return result;
}

async::Task<PlaylistDownload> HttpPlaylistSource::DownloadAsync(std::string address,
                                                                async::CancellationToken token)
{
    if (auto path = LocalPlaylistPath(address)) {
        auto read = [path = *path] { return ReadLocalPlaylist(path); };
        auto local = co_await async::RunOnPool(std::move(read));
        co_return local;
    }
    net::HttpRequestMessage request;
    request.Address = std::move(address);
    auto result = co_await SendAsync(std::move(request), token);
    co_return result;
}

async::Task<PlaylistDownload> HttpPlaylistSource::DownloadAsync(std::string address,
                                                                std::string userName,
                                                                std::string password,
                                                                async::CancellationToken token)
{
    net::HttpRequestMessage request;
    request.Address = std::move(address);
    request.Headers.Set("Authorization",
                        "Basic " + net::EncodingHelpers::ToBase64(userName + ":" + password));
    auto result = co_await SendAsync(std::move(request), token);
    co_return result;
}

async::Task<PlaylistImport> HttpPlaylistSource::ImportAsync(PlaylistLookup lookup,
                                                            async::CancellationToken token)
{
    PlaylistImport result;
    if (!lookup.Id || !lookup.SourceText || lookup.SourceText->empty()) {
        result.Error = "The playlist has no address.";
        co_return result;
    }
    auto stored = co_await playlists_->GetAsync(*lookup.Id);
    models::ServiceRecordK playlist = stored ? *stored : models::ServiceRecordK{};
    playlist.Id = lookup.Id;
    if (!playlist.Text1)
        playlist.Text1 = lookup.Name;
    playlist.Text3 = lookup.SourceText;
    if (lookup.Password)
        playlist.Text6 = lookup.Password;
    PlaylistDownload download;
    const bool plain = (!playlist.Text2 || playlist.Text2->empty()) &&
                       (!playlist.Text6 || playlist.Text6->empty());
    if (plain) {
        download = co_await DownloadAsync(*playlist.Text3, token);
    } else {
        download = co_await DownloadAsync(*playlist.Text3, playlist.Text2.value_or(""),
                                          playlist.Text6.value_or(""), token);
    }
    if (!download.Data) {
        result.Error = download.Error;
        co_return result;
    }
    auto data = std::make_shared<const std::string>(std::move(*download.Data));
    const auto format = reader_->DetectFormat(*data);
    if (!format || !reader_->HasParser(*format)) {
        result.Error = "The downloaded data is not a playlist.";
        co_return result;
    }
    auto groups = co_await reader_->ReadAsync(data, *format);
    result.Data = PlaylistContent{std::move(playlist), std::move(groups)};
    co_return result;
}

} // namespace tavlo::app
