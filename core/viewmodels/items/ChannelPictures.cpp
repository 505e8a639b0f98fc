#include "core/viewmodels/items/ChannelPictures.h"

#include "core/models/ChannelModelFields.h"
#include "core/models/CompositeReference.h"
#include "core/viewmodels/items/EntityPictures.h"

#include <algorithm>

namespace tavlo::viewmodels {

namespace {

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool ChannelPictures::IsNoGuideMarker(std::string_view key)
{
    return key.size() == kNoGuideMarker.size() &&
           std::equal(key.begin(), key.end(), kNoGuideMarker.begin(),
                      [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
}

std::string ChannelPictures::Picture(const std::shared_ptr<models::ChannelModel>& model,
                                     const std::string& baseAddress, KeyEncoding encoding)
{
    if (!model)
        return kDefaultPicture;
    const auto& key = GuideKey(*model);
    if (!key || IsNoGuideMarker(*key))
        return LogoAddress(*model).value_or(kDefaultPicture);
    const std::string joined =
        encoding == KeyEncoding::PercentEncoded ? models::PercentEncode(*key) : *key;
    return baseAddress + std::string(kSeparator) + joined;
}

} // namespace tavlo::viewmodels
