#pragma once

#include "core/models/ChannelModel.h"
#include "core/models/ProgrammeModel.h"
#include "platform/device/calendar/EventStore.h"

#include <optional>
#include <string>

namespace tavlo::channels {

// The calendar event of a programme reminder. Adding the same programme twice must edit the
// event it already has instead of making a duplicate, so the event carries the programme's key
// as its link, and that link is what the search compares. Stateless; main thread only.
class CalendarEventHelper {
public:
    // How long before the programme's start the reminder goes off.
    static constexpr int kReminderMinutesBefore = 15;
    // The link text of a programme's event is this prefix and the programme's key.
    static constexpr const char* kEventLinkPrefix = "tavlo-programme:";

    // The event that already represents the programme (any event overlapping its span whose
    // link is the programme's), or a new, unsaved event from its start to its stop titled
    // "<programme> on <channel>", with one reminder 15 minutes before the start. None when the
    // programme has no key. The channel's stream address is not written into the event: a
    // playlist address may carry the user's credentials, and a calendar file is shared and
    // synchronised freely.
    static std::optional<device::CalendarEvent>
    FindOrCreateCalendarEvent(const models::ChannelModel& channel,
                              const models::ProgrammeModel& programme,
                              const device::EventStore& store);

    // The link text that identifies the programme's event; none without a key.
    static std::optional<std::string> EventLink(const models::ProgrammeModel& programme);
};

} // namespace tavlo::channels
