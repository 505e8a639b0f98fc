/*
 * Reads and deletes link records and decides whether the thing a link points to is still stored.
 * The purge parses each link's text into a reference, looks its target up by id or by text, and
 * deletes the link only when that lookup finds nothing. Whatever cannot be judged counts as
 * existing, so doubt keeps a link.
 */
#include "core/app/playlists/LinkRepository.h"

#include "core/models/CompositeReference.h"

#include <stdexcept>

namespace tavlo::app {

LinkRepository::LinkRepository(std::shared_ptr<data::LocalStore10> links,
                               std::shared_ptr<data::DataServiceCoordinator> linkWriter,
                               std::shared_ptr<data::LocalStore3> entries,
                               std::shared_ptr<data::LocalStore8> playlists)
    : links_(std::move(links)), linkWriter_(std::move(linkWriter)), entries_(std::move(entries)),
      playlists_(std::move(playlists))
{
    if (!links_ || !linkWriter_ || !entries_ || !playlists_)
        throw std::invalid_argument("LinkRepository needs its four data services");
}

async::Task<std::vector<models::LinkModel>>
LinkRepository::GetLinksAsync(async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    auto all = co_await links_->GetAllAsync();
    co_return all;
}

async::Task<void> LinkRepository::DeleteLinkAsync(base::Guid link, async::CancellationToken token)
{
    co_await linkWriter_->DeleteAsync(link, token, false);
}

async::Task<bool> LinkRepository::ExistsAsync(std::string typeName, std::string text,
                                              async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    if (typeName == "ChannelModel") {
        auto entry = co_await entries_->FindByTextAsync(text, std::nullopt);
        co_return entry.has_value();
    }
    if (typeName == "ServiceRecordK") {
        auto playlist = co_await playlists_->FindByLookupTextAsync(text, std::nullopt, false);
        co_return playlist.has_value();
    }
    // A type without a lookup here answers true, because false would make the purge delete the
    // link.
    co_return true;
}

async::Task<void> LinkRepository::PurgeLinksToMissingAsync(async::CancellationToken token)
{
    auto links = co_await GetLinksAsync(token);
    for (const auto& link : links) {
        // Without an id the link could not be deleted, and without a text there is no reference to
        // check.
        if (!link.Id || !link.Text)
            continue;
        std::optional<base::Guid> targetId;
        std::optional<std::string> targetText;
        std::optional<std::string> typeName;
        try {
            models::CompositeReference reference(link.Text);
            typeName = reference.ReferencedType();
            targetId = reference.ReferencedId();
            // The id takes precedence; the text is read only as a fallback, so at most one of the
            // two is set below.
            if (!targetId)
                targetText = reference.ReferencedText();
        } catch (const std::exception&) {
            // A text that does not parse says nothing about its target, so the link stays and the
            // loop goes on.
            continue;
        }
        // Stays true unless a lookup runs: an id is looked up only for ChannelModel, and a
        // reference without a type is not looked up at all.
        bool exists = true;
        if (targetId && typeName == "ChannelModel") {
            auto entry = co_await entries_->GetAsync(*targetId);
            exists = entry.has_value();
        } else if (targetText && typeName) {
            exists = co_await ExistsAsync(*typeName, *targetText, token);
        }
        // Links are deleted one by one, so an exception or a cancellation midway leaves the
        // earlier deletions in place.
        if (!exists)
            co_await DeleteLinkAsync(*link.Id, token);
    }
}

} // namespace tavlo::app
