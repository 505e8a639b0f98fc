#pragma once

#include "core/ingest/GuideChannel.h"

namespace tavlo::ingest {

class IGuideChannelCheck {
public:
    virtual ~IGuideChannelCheck() = default;
    virtual bool IsComplete(const GuideChannel& channel) const = 0;
};

// A channel is kept when it has an id and a name; the image is optional, since many guides give
// none and dropping those channels would lose their whole programme.
class GuideChannelCheck : public IGuideChannelCheck {
public:
    bool IsComplete(const GuideChannel& channel) const override;
};

} // namespace tavlo::ingest
