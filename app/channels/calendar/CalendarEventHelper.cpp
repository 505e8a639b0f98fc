/*
 * Finds or builds the calendar event of a programme through a link made from the programme's key.
 * The store is searched for that link first, and a new event is filled in only when no match turns
 * up. Nothing is saved here.
 */
#include "app/channels/calendar/CalendarEventHelper.h"

#include "core/models/ChannelModelFields.h"
#include "core/models/ProgrammeModelFields.h"

namespace tavlo::channels {

std::optional<std::string> CalendarEventHelper::EventLink(const models::ProgrammeModel& programme)
{
    if (!programme.Id)
        return std::nullopt;
    return std::string(kEventLinkPrefix) + programme.Id->ToString();
}

std::optional<device::CalendarEvent>
CalendarEventHelper::FindOrCreateCalendarEvent(const models::ChannelModel& channel,
                                               const models::ProgrammeModel& programme,
                                               const device::EventStore& store)
{
    const auto link = EventLink(programme);
    if (!link)
        return std::nullopt;
    // A match is returned as the store gave it, so its title, times and alarm are not reset.
    for (const auto& event : store.events(programme.Start, programme.Stop))
        if (!event.url.empty() && event.url == *link)
            return event;

    device::CalendarEvent event = store.makeEvent();
    event.startDate = programme.Start;
    event.endDate = programme.Stop;
    const auto title = models::ProgrammeTitle(programme).value_or("");
    const auto channelName = models::Name(channel).value_or("");
    // "News" on channel "One" gives "News on One"; without a channel name the title is just
    // "News".
    event.title = channelName.empty() ? title : title + " on " + channelName;
    event.url = *link;
    event.alarmOffset = -base::TimeSpan::FromMinutes(kReminderMinutesBefore);
    return event;
}

} // namespace tavlo::channels
