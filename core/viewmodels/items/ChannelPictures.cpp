/*
 * Chooses a channel's picture in a fixed order: the default picture without a model, the
 * playlist's logo when no usable guide key or base address exists, otherwise an address joined
 * from base and key.
 */
#include "core/viewmodels/items/ChannelPictures.h"

#include "core/models/ChannelModelFields.h"
#include "core/models/CompositeReference.h"
#include "core/viewmodels/items/EntityPictures.h"
#include "platform/base/AsciiText.h"
#include "platform/base/PercentEncoding.h"

#include <algorithm>

namespace tavlo::viewmodels {

bool ChannelPictures::IsNoGuideMarker(std::string_view key)
{
    // "None" and "NONE" match as well as "none".
    return base::EqualsIgnoringAsciiCase(key, kNoGuideMarker);
}

std::string ChannelPictures::Picture(const std::shared_ptr<models::ChannelModel>& model,
                                     const std::string& baseAddress, KeyEncoding encoding)
{
    if (!model)
        return kDefaultPicture;
    const auto& key = GuideKey(*model);
    // Without a picture service a guide key names no picture: the playlist's own logo stands.
    if (!key || IsNoGuideMarker(*key) || baseAddress.empty())
        return LogoAddress(*model).value_or(kDefaultPicture);
    // Encoding keeps reserved characters in a key from changing the address: "a b" becomes
    // "a%20b", and "a/b" stays one segment.
    const std::string joined =
        encoding == KeyEncoding::PercentEncoded ? base::PercentEncode(*key) : *key;
    return baseAddress + std::string(kSeparator) + joined;
}

} // namespace tavlo::viewmodels
