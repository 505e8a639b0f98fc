#pragma once

#include "core/models/ChannelModel.h"
#include "core/models/ProgrammeModel.h"

#include <any>
#include <memory>
#include <optional>
#include <string>

namespace tavlo::viewmodels {

// Texts that win over the source channel's own picture and stream address.
struct ChannelSourceDetails {
    std::optional<std::string> PictureText;
    std::optional<std::string> StreamText;
};

// A channel of a result list with the records that decorate it: the channel its picture and
// stream come from, details that override those, and a related programme. Plain data.
class ChannelDecorator {
public:
    std::any Extra1;
    std::any Extra2;
    std::shared_ptr<models::ChannelModel> Channel;
    std::shared_ptr<models::ChannelModel> Source;
    std::any Extra3;
    std::shared_ptr<ChannelSourceDetails> SourceDetails;
    std::shared_ptr<models::ProgrammeModel> Related;

    // The key of the channel's stream (the progress item's form); throws std::logic_error
    // without a channel.
    std::string StreamKey() const;
    std::optional<std::string> Picture() const;
    std::optional<std::string> RelatedTitle() const;
    std::optional<std::string> StreamAddress() const;
    bool HasPicture() const;
    // Throws std::logic_error without a channel.
    bool IsKindZero() const;
};

} // namespace tavlo::viewmodels
