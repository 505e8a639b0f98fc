#pragma once

#include "core/models/ChannelModel.h"

#include <memory>
#include <string>
#include <string_view>

namespace tavlo::viewmodels {

// The picture of a channel: served by guide key from the picture address, or, for a channel
// without a guide key (or with the marker key), the playlist's logo.
class ChannelPictures {
public:
    // A guide key that stands for "no guide"; compared ignoring ASCII case.
    static constexpr std::string_view kNoGuideMarker = "none";
    // Between the picture address and the guide key.
    static constexpr std::string_view kSeparator = "/";

    enum class KeyEncoding { AsIs, PercentEncoded };

    static std::string Picture(const std::shared_ptr<models::ChannelModel>& model,
                               const std::string& baseAddress, KeyEncoding encoding);
    static bool IsNoGuideMarker(std::string_view key);
};

} // namespace tavlo::viewmodels
