/*
 * Flattens a playback request into the values the player displays. A programme can later replace
 * the subtitle and description, and numbers turn into text only when they are shown.
 */
#include "app/channels/player/PlayingItem.h"

#include "core/models/ChannelModelFields.h"
#include "core/models/ProgrammeModelFields.h"

namespace tavlo::channels {

PlayingItem PlayingItem::From(const models::PlaybackRequest* request)
{
    PlayingItem item;
    // No request and a request without a record both give the default item, with information and
    // zapping off.
    if (!request || !request->Record)
        return item;
    const auto& record = *request->Record;
    item.Channel = request->Record;
    item.Section = request->Context;
    item.Title = models::Name(record) ? models::Name(record) : models::AlternativeName(record);
    item.FirstValue = models::SeasonNumber(record);
    item.SecondValue = models::EpisodeNumber(record);
    item.IsInfoAvailable = true;
    item.IsLive = models::IsOfKind(record, models::ContentKind::Live);
    item.IsZappingAvailable = item.IsLive;
    return item;
}

void PlayingItem::ShowProgramme(const models::ProgrammeModel& programme)
{
    Subtitle = models::ProgrammeTitle(programme);
    Description = models::ProgrammeDescription(programme);
}

std::optional<std::string> PlayingItem::ValueText(std::optional<std::int32_t> value)
{
    // Zero is a value and gives "0"; only an absent number gives no text.
    if (!value)
        return std::nullopt;
    return std::to_string(*value);
}

} // namespace tavlo::channels
