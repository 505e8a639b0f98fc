/*
 * Answers three questions from local data: the picture for a title, the link stored for an item,
 * and the base address of pictures. The first two ask the entry and link stores; the last reads
 * its preference at each call, so a changed setting is picked up without a new object. A miss is
 * an ordinary result: a reason text, an empty any or an empty string.
 */
#include "core/viewmodels/services/StoredItemPictures.h"

#include "core/data/LocalStore10.h"
#include "core/data/LocalStore3.h"
#include "core/models/ChannelModelFields.h"

namespace tavlo::viewmodels {

StoredItemPictures::StoredItemPictures(std::shared_ptr<data::EntryStore> entries,
                                       std::shared_ptr<data::LinkStore> links,
                                       std::shared_ptr<base::Preferences> preferences)
    : entries_(std::move(entries)), links_(std::move(links)), preferences_(std::move(preferences))
{}

async::Task<PictureLookupResult>
StoredItemPictures::LookupPictureAsync(std::string searchText, async::CancellationToken token,
                                       std::optional<std::int32_t>, std::optional<std::int32_t>,
                                       std::optional<std::int32_t>)
{
    async::ThrowIfCancellationRequested(token);
    PictureLookupResult result;
    if (searchText.empty()) {
        result.Reason = "no title";
        co_return result;
    }
    auto entries = entries_;
    auto found = co_await entries->SearchAsync(searchText, std::nullopt,
                                               std::vector<std::optional<base::Guid>>{});
    for (const auto& entry : found) {
        // The store decides what its search matches; this test keeps only entries whose name
        // equals the text exactly, case included.
        if (models::Name(entry) != searchText)
            continue;
        const auto& picture = models::PictureAddress(entry);
        const auto& logo = models::LogoAddress(entry);
        if (picture && !picture->empty())
            result.Value = *picture;
        else if (logo && !logo->empty())
            result.Value = *logo;
        // An entry of the right name with neither picture nor logo does not end the search, since
        // a later one of the same name may have either.
        if (result.Value)
            co_return result;
    }
    result.Reason = "no stored entry of that name has a picture";
    co_return result;
}

async::Task<std::any> StoredItemPictures::GetByIdAsync(base::Guid id,
                                                       async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    auto links = links_;
    auto link = co_await links->FindLinkForAsync(id);
    // The any holds a copy of the link itself, not an optional, so an item without a link shows as
    // an any without a value.
    co_return link ? std::any(*link) : std::any();
}

std::string StoredItemPictures::PictureBaseAddress() const
{
    return preferences_->Get(kPictureAddressKey).value_or(std::string());
}

} // namespace tavlo::viewmodels
