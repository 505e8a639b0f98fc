/*
 * Works out the texts a result list shows for a decorated channel, computing them afresh on each
 * call from the public fields. Picture and stream address follow one order: the override text,
 * then the source channel, then nothing. The channel itself is never a fallback for them; it only
 * serves the stream key and the kind test, which need it.
 */
#include "core/viewmodels/items/ChannelDecorator.h"

#include "core/models/ChannelModelFields.h"
#include "core/models/ProgrammeModelFields.h"
#include "core/viewmodels/items/ProgressItemViewModel.h"

#include <stdexcept>

namespace tavlo::viewmodels {

std::string ChannelDecorator::StreamKey() const
{
    if (!Channel)
        throw std::logic_error("ChannelDecorator::StreamKey needs a channel");
    return ProgressItemViewModel::StreamKeyFor(models::StreamAddress(*Channel));
}

std::optional<std::string> ChannelDecorator::Picture() const
{
    // An override wins by being present, not by having text: an empty PictureText hides the
    // source's picture, and HasPicture then answers false.
    if (SourceDetails && SourceDetails->PictureText)
        return SourceDetails->PictureText;
    if (Source)
        return PictureAddress(*Source);
    return std::nullopt;
}

std::optional<std::string> ChannelDecorator::RelatedTitle() const
{
    if (!Related)
        return std::nullopt;
    return ProgrammeTitle(*Related);
}

std::optional<std::string> ChannelDecorator::StreamAddress() const
{
    if (SourceDetails && SourceDetails->StreamText)
        return SourceDetails->StreamText;
    if (Source)
        return models::StreamAddress(*Source);
    return std::nullopt;
}

bool ChannelDecorator::HasPicture() const
{
    const auto picture = Picture();
    return picture && !picture->empty();
}

bool ChannelDecorator::IsKindZero() const
{
    if (!Channel)
        throw std::logic_error("ChannelDecorator::IsKindZero needs a channel");
    return models::IsOfKind(*Channel, models::ContentKind::Live);
}

} // namespace tavlo::viewmodels
