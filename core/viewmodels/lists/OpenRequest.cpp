/*
 * Answers the address to play for a model by handing its stream address to RecordingNames, or
 * nothing when model or address is missing.
 */
#include "core/viewmodels/lists/OpenRequest.h"

#include "core/models/ChannelModelFields.h"
#include "core/viewmodels/screens/RecordingNames.h"

namespace tavlo::viewmodels {

std::optional<std::string> OpenRequest::AddressOf(const models::ChannelModel* model)
{
    if (model == nullptr || !StreamAddress(*model))
        return std::nullopt;
    return RecordingNames::StreamAddress(StreamAddress(*model));
}

} // namespace tavlo::viewmodels
