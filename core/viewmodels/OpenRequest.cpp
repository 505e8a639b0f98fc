/*
 * Gives the address to open for a model, or nothing when the model is null or has no stream
 * address.
 */
#include "core/viewmodels/OpenRequest.h"

#include "core/viewmodels/ChannelModelFields.h"
#include "core/viewmodels/RecordingNames.h"

namespace tavlo::viewmodels {

std::optional<std::string> OpenRequest::AddressOf(const models::ChannelModel* model)
{
    if (model == nullptr || !StreamAddress(*model))
        return std::nullopt;
    return RecordingNames::StreamAddress(StreamAddress(*model));
}

} // namespace tavlo::viewmodels
