#pragma once

#include "core/models/ChannelModel.h"
#include "core/models/IdentifiableModel.h"
#include "core/models/LinkModel.h"

#include <any>
#include <memory>
#include <optional>
#include <string>

namespace tavlo::models {

// The request to play one item: built empty by the content screens and filled member by member,
// handed to the playback service, then opened by the player.
struct PlaybackRequest {
    // The section or owner record the item plays in.
    std::shared_ptr<IdentifiableModel> Context;
    // The channel-like record; its address is Record->Text3.
    std::shared_ptr<ChannelModel> Record;
    std::shared_ptr<IdentifiableModel> Detail;
    // The absolute location the player opens; unset when the record had no address.
    std::optional<std::string> Address;
    std::shared_ptr<LinkModel> Link;
    std::any Tag;
};

} // namespace tavlo::models
