/*
 * Turns an address into a PlaylistLookup by searching the stored playlists first and, only when
 * asked to create, saving a new record through store_.
 */
#include "core/app/playlists/PlaylistResolver.h"

#include "platform/base/Redaction.h"

#include <stdexcept>

namespace tavlo::app {

namespace {

// Used for found and newly saved records alike, so callers get the same fields either way.
PlaylistLookup LookupOf(const models::ServiceRecordK& playlist)
{
    PlaylistLookup lookup;
    lookup.Id = playlist.Id;
    lookup.Name = playlist.Text1;
    lookup.SourceText = playlist.Text3;
    lookup.Password = playlist.Text6;
    return lookup;
}

} // namespace

PlaylistResolver::PlaylistResolver(std::shared_ptr<data::LocalStore8> playlists,
                                   std::shared_ptr<IPlaylistStore> store)
    : playlists_(std::move(playlists)), store_(std::move(store))
{
    if (!playlists_ || !store_)
        throw std::invalid_argument("PlaylistResolver needs the playlist store");
}

std::string PlaylistResolver::NameFor(const std::string& address)
{
    return base::RedactAddress(address);
}

async::Task<std::optional<PlaylistLookup>>
PlaylistResolver::LookupAsync(std::string text, async::CancellationToken token, bool create)
{
    async::ThrowIfCancellationRequested(token);
    if (text.empty())
        co_return std::nullopt;
    auto found = co_await playlists_->FindByLookupTextAsync(text, std::nullopt, false);
    if (found)
        co_return LookupOf(*found);
    if (!create)
        co_return std::nullopt;
    models::ServiceRecordK playlist;
    // The name gets the redacted address, while Text3 keeps the text unchanged, since that is what
    // the lookup hands back as SourceText.
    playlist.Text1 = NameFor(text);
    playlist.Text3 = text;
    playlist.Integer = kPlaylistModeAdded;
    auto saved = co_await store_->SaveAsync(std::move(playlist), token);
    // Built from the saved record: the local one has been moved from, and no Id was set on it
    // here.
    co_return LookupOf(saved);
}

} // namespace tavlo::app
