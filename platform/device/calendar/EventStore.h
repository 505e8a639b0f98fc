#pragma once

#include "platform/base/Event.h"
#include "platform/device/calendar/CalendarEvent.h"

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace tavlo::device {

enum class CalendarAuthorizationStatus { NotDetermined, Restricted, Denied, Authorized };

// A calendar file that cannot be read or written; the message names the file.
class EventStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The desktop's event store: the application's own calendar, kept as an iCalendar file (read
// and written with libical) in the data folder. Access is always granted on a desktop. Saving
// writes the whole file through a temporary file, so a crash never leaves half a calendar.
// Main thread only.
class EventStore {
public:
    static constexpr const char* kDefaultCalendarIdentifier = "tavlo";
    explicit EventStore(std::filesystem::path file);

    static CalendarAuthorizationStatus authorizationStatus()
    {
        return CalendarAuthorizationStatus::Authorized;
    }
    bool requestAccess() { return true; }

    std::vector<Calendar> calendars() const;
    Calendar defaultCalendarForNewEvents() const;
    // A new, unsaved event in the default calendar.
    CalendarEvent makeEvent() const;

    // Adds or replaces the event; gives a new one its identifier. Throws EventStoreError.
    void save(CalendarEvent& event);
    // Throws EventStoreError when the file cannot be written; an unknown identifier is ignored.
    void remove(const std::string& identifier);
    std::optional<CalendarEvent> eventWithIdentifier(const std::string& identifier) const;
    // The events of all calendars that overlap [start, end), by start date.
    std::vector<CalendarEvent> events(base::DateTime start, base::DateTime end) const;

    const std::filesystem::path& file() const { return file_; }
    // Raised after every change saved to the file.
    base::Event<> changed;

private:
    void load();
    void write() const;
    // Writes the file; on failure restores `before` and rethrows.
    void commit(std::vector<CalendarEvent> before);
    std::filesystem::path file_;
    std::vector<CalendarEvent> events_;
};

} // namespace tavlo::device
