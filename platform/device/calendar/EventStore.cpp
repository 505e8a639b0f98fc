/*
 * Keeps a list of calendar events in memory and mirrors it to one iCalendar file through libical.
 * Construction reads the file into the list, and lookups then answer copies from memory without
 * touching the disk. A change edits the list, rewrites the whole file and raises an event; if the
 * write fails, the list goes back to what it was. Read and Write translate between an event and
 * its VEVENT component, so a field added to one needs its counterpart in the other.
 */
#include "platform/device/calendar/EventStore.h"

#include "platform/base/Guid.h"
#include "platform/base/OwnerOnlyFiles.h"

#include <fmt/format.h>
#include <libical/ical.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

namespace tavlo::device {

namespace {

// The title is not written to the file; events refer to their calendar by identifier.
constexpr const char* kCalendarTitle = "Tavlo";
constexpr const char* kProductId = "-//Tavlo//Event store//EN";
// The calendar an event belongs to travels in an extension property of the event.
constexpr const char* kCalendarProperty = "X-TAVLO-CALENDAR";

// Freeing a component also frees its properties and children, so this owner is for roots. A child
// held this way while attached to a parent would be freed twice.
struct ComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

icaltimetype ToIcal(const base::DateTime& time)
{
    return icaltime_from_timet_with_zone(time_t(time.ToUniversalTime().ToUnixSeconds()), 0,
                                         icaltimezone_get_utc_timezone());
}

base::DateTime FromIcal(icaltimetype time)
{
    // Times without a zone are taken as universal; zoned times are converted by libical.
    const time_t seconds = icaltime_is_utc(time) || !time.zone
                               ? icaltime_as_timet(time)
                               : icaltime_as_timet_with_zone(time, time.zone);
    return base::DateTime::FromUnixSeconds(std::int64_t(seconds));
}

icaldurationtype ToDuration(base::TimeSpan span)
{
    // The division drops fractions of a second towards zero: an offset of -90.5 s is stored as -90
    // s.
    return icaldurationtype_from_int(int(span.Ticks() / base::TimeSpan::kTicksPerSecond));
}

std::string Text(icalproperty* property)
{
    if (!property)
        return {};
    // libical lends this text from a buffer it reuses, so it is copied into a string at once.
    const char* value = icalproperty_get_value_as_string(property);
    return value ? value : "";
}

CalendarEvent Read(icalcomponent* component)
{
    CalendarEvent event;
    if (const char* uid = icalcomponent_get_uid(component))
        event.identifier = uid;
    if (const char* summary = icalcomponent_get_summary(component))
        event.title = summary;
    if (const char* description = icalcomponent_get_description(component))
        event.notes = description;
    if (icalproperty* url = icalcomponent_get_first_property(component, ICAL_URL_PROPERTY))
        event.url = Text(url);
    event.startDate = FromIcal(icalcomponent_get_dtstart(component));
    const icaltimetype end = icalcomponent_get_dtend(component);
    // An event without DTEND takes its start as its end and so has no length.
    event.endDate = icaltime_is_null_time(end) ? event.startDate : FromIcal(end);
    // The default stands for events without the extension property, such as those written by other
    // programs. If the property occurs more than once, the last one wins.
    event.calendarIdentifier = EventStore::kDefaultCalendarIdentifier;
    for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_X_PROPERTY))
        if (const char* name = icalproperty_get_x_name(p);
            name && name == std::string_view(kCalendarProperty))
            event.calendarIdentifier = Text(p);
    if (icalcomponent* alarm = icalcomponent_get_first_component(component, ICAL_VALARM_COMPONENT))
        if (icalproperty* trigger =
                icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY)) {
            // A trigger holds either a duration, taken here as relative to the start, or an
            // absolute time. The latter is turned into an offset: 09:45 for an event at 10:00
            // gives -15 minutes.
            const icaltriggertype t = icalproperty_get_trigger(trigger);
            if (!icaldurationtype_is_null_duration(t.duration))
                event.alarmOffset =
                    base::TimeSpan::FromSeconds(double(icaldurationtype_as_int(t.duration)));
            else if (!icaltime_is_null_time(t.time))
                event.alarmOffset = FromIcal(t.time) - event.startDate;
        }
    return event;
}

// The result has no owner yet: the caller must add it to a parent or free it. Properties and the
// alarm belong to the component once added.
icalcomponent* Write(const CalendarEvent& event)
{
    icalcomponent* component = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_set_uid(component, event.identifier.c_str());
    icalcomponent_set_summary(component, event.title.c_str());
    icalcomponent_set_dtstart(component, ToIcal(event.startDate));
    icalcomponent_set_dtend(component, ToIcal(event.endDate));
    icalcomponent_set_dtstamp(component, ToIcal(event.startDate));
    if (!event.notes.empty())
        icalcomponent_set_description(component, event.notes.c_str());
    if (!event.url.empty())
        icalcomponent_add_property(component, icalproperty_new_url(event.url.c_str()));
    // The constructor function takes the value, not the name. Without the name set next, Read
    // could not recognise the property.
    icalproperty* calendar = icalproperty_new_x(event.calendarIdentifier.c_str());
    icalproperty_set_x_name(calendar, kCalendarProperty);
    icalcomponent_add_property(component, calendar);
    if (event.alarmOffset) {
        icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icalcomponent_add_property(alarm, icalproperty_new_description(event.title.c_str()));
        icaltriggertype trigger = icaltriggertype_from_int(0);
        trigger.duration = ToDuration(*event.alarmOffset);
        icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
        icalcomponent_add_component(component, alarm);
    }
    return component;
}

} // namespace

EventStore::EventStore(std::filesystem::path file) : file_(std::move(file))
{
    // A file that does not parse makes the constructor throw, so no store comes into being that
    // could overwrite it.
    load();
}

std::vector<Calendar> EventStore::calendars() const
{
    return {defaultCalendarForNewEvents()};
}

Calendar EventStore::defaultCalendarForNewEvents() const
{
    return {kDefaultCalendarIdentifier, kCalendarTitle};
}

CalendarEvent EventStore::makeEvent() const
{
    // The identifier stays empty, which is how save recognises a new event.
    CalendarEvent event;
    event.calendarIdentifier = kDefaultCalendarIdentifier;
    return event;
}

void EventStore::load()
{
    std::ifstream in(file_, std::ios::binary);
    if (!in)
        return; // no calendar yet
    std::stringstream text;
    text << in.rdbuf();
    Component root(icalparser_parse_string(text.str().c_str()));
    if (!root)
        throw EventStoreError(
            fmt::format("EventStore: \"{}\" is not an iCalendar file", file_.string()));
    // A file may hold a bare event or a calendar of events.
    if (icalcomponent_isa(root.get()) == ICAL_VEVENT_COMPONENT) {
        // Here the root is itself the event, while the loop below looks only at the children of
        // the root.
        events_.push_back(Read(root.get()));
        return;
    }
    // libical keeps the position of this loop inside the root. Read walks the lists of the child,
    // which has its own position, so the loop is not disturbed.
    for (icalcomponent* c = icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(root.get(), ICAL_VEVENT_COMPONENT))
        events_.push_back(Read(c));
}

void EventStore::write() const
{
    Component root(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    // iCalendar requires both VERSION and PRODID in a VCALENDAR.
    icalcomponent_add_property(root.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(root.get(), icalproperty_new_prodid(kProductId));
    for (const auto& event : events_)
        icalcomponent_add_component(root.get(), Write(event));
    // The _r variant hands over a buffer that the caller must free, hence the copy before the
    // release.
    char* text = icalcomponent_as_ical_string_r(root.get());
    const std::string ical = text ? text : "";
    icalmemory_free_buffer(text);

    base::OwnerOnlyFiles::CreateMissingFolders(file_.parent_path());
    auto temporary = file_;
    temporary += ".tmp";
    {
        // The scope closes the stream before the rename. Flushing before the check brings out
        // write errors that buffering would otherwise hide until the close.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << ical;
        out.flush();
        if (!out)
            throw EventStoreError(
                fmt::format("EventStore: cannot write \"{}\"", temporary.string()));
    }
    std::error_code error;
    std::filesystem::rename(temporary, file_, error);
    if (error)
        throw EventStoreError(
            fmt::format("EventStore: cannot replace \"{}\": {}", file_.string(), error.message()));
}

void EventStore::save(CalendarEvent& event)
{
    // Checked before anything changes, so a refused event leaves both the caller's object and the
    // list as they were. Equal dates pass.
    if (event.endDate < event.startDate)
        throw EventStoreError("EventStore: an event cannot end before it starts");
    auto before = events_;
    // The identifier goes into the caller's object, so saving that object again replaces the entry
    // instead of adding a second one.
    if (event.identifier.empty())
        event.identifier = base::Guid::NewGuid().ToString();
    if (event.calendarIdentifier.empty())
        event.calendarIdentifier = kDefaultCalendarIdentifier;
    auto it = std::find_if(events_.begin(), events_.end(),
                           [&](const auto& e) { return e.identifier == event.identifier; });
    if (it != events_.end())
        *it = event;
    else
        events_.push_back(event);
    commit(std::move(before));
}

void EventStore::commit(std::vector<CalendarEvent> before)
{
    // What the file does not hold is not kept in memory either.
    try {
        write();
    } catch (...) {
        events_ = std::move(before);
        throw;
    }
    // Raised outside the try block: an exception from a listener must not roll back events that
    // the file already holds.
    changed.Raise();
}

void EventStore::remove(const std::string& identifier)
{
    auto before = events_;
    // When nothing matches, the file is not rewritten and no change is raised.
    if (std::erase_if(events_, [&](const auto& e) { return e.identifier == identifier; }) == 0)
        return;
    commit(std::move(before));
}

std::optional<CalendarEvent> EventStore::eventWithIdentifier(const std::string& identifier) const
{
    for (const auto& e : events_)
        if (e.identifier == identifier)
            return e;
    return std::nullopt;
}

std::vector<CalendarEvent> EventStore::events(base::DateTime start, base::DateTime end) const
{
    std::vector<CalendarEvent> found;
    // Both ends are compared strictly for events with a length: one from 09:00 to 10:00 is not in
    // the span 10:00 to 11:00, but an event of no length at 10:00 is.
    for (const auto& e : events_) {
        // An event of no length counts when its moment lies in the span.
        const bool overlaps = e.endDate > e.startDate ? e.startDate < end && e.endDate > start
                                                      : e.startDate >= start && e.startDate < end;
        if (overlaps)
            found.push_back(e);
    }
    // Events with the same start come in no particular order, as std::sort is not stable.
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.startDate < b.startDate; });
    return found;
}

} // namespace tavlo::device
