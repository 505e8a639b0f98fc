#pragma once

#include "platform/base/DateTime.h"
#include "platform/base/TimeSpan.h"

#include <optional>
#include <string>

namespace tavlo::device {

// One event of the event store: a title, a span of time, notes and at most one alarm.
struct CalendarEvent {
    // Given by the store when first saved; empty for a new event.
    std::string identifier;
    std::string calendarIdentifier;
    std::string title;
    // Universal times.
    base::DateTime startDate;
    base::DateTime endDate;
    std::string notes;
    // A link the event refers to (the iCalendar URL property); empty when there is none.
    std::string url;
    // When the alarm goes off relative to the start (negative: before).
    std::optional<base::TimeSpan> alarmOffset;
    bool operator==(const CalendarEvent&) const = default;
};

struct Calendar {
    std::string identifier;
    std::string title;
};

} // namespace tavlo::device
