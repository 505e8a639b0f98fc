#pragma once

#include "core/data/StoreAliases.h"
#include "core/viewmodels/items/IPictureAddressSource.h"
#include "core/viewmodels/items/PictureLookup.h"
#include "core/viewmodels/stores/ILinkedRecordSource.h"
#include "platform/base/Preferences.h"

#include <memory>

namespace tavlo::viewmodels {

// Pictures and linked records from what the playlists and the user stored: a picture is the
// picture (else the logo) the playlist gave the first entry of that exact name; the linked record
// of an item is its stored link (a LinkModel), none when it has none; the guide channels' picture
// address is the preference kPictureAddressKey (empty: no pictures). Any thread may call it.
class StoredItemPictures : public IPictureLookup,
                           public ILinkedRecordSource,
                           public IPictureAddressSource {
public:
    static constexpr const char* kPictureAddressKey = "pictures.base_address";

    StoredItemPictures(std::shared_ptr<data::EntryStore> entries,
                       std::shared_ptr<data::LinkStore> links,
                       std::shared_ptr<base::Preferences> preferences);

    async::Task<PictureLookupResult>
    LookupPictureAsync(std::string searchText, async::CancellationToken token,
                       std::optional<std::int32_t> number1, std::optional<std::int32_t> number2,
                       std::optional<std::int32_t> number3) override;
    async::Task<std::any> GetByIdAsync(base::Guid id, async::CancellationToken token) override;
    std::string PictureBaseAddress() const override;

private:
    std::shared_ptr<data::EntryStore> entries_;
    std::shared_ptr<data::LinkStore> links_;
    std::shared_ptr<base::Preferences> preferences_;
};

} // namespace tavlo::viewmodels
