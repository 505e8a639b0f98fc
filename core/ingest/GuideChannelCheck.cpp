/*
 * An id or name that is set but empty counts as missing, like an unset one.
 */
#include "core/ingest/GuideChannelCheck.h"

namespace tavlo::ingest {

bool GuideChannelCheck::IsComplete(const GuideChannel& channel) const
{
    return channel.ChannelId && !channel.ChannelId->empty() && channel.DisplayName &&
           !channel.DisplayName->empty();
}

} // namespace tavlo::ingest
