/*
 * Checks that calendar events survive the way through an iCalendar file and that the store finds,
 * updates and removes them properly. The tests build events around a fixed UTC noon, save them
 * through one store and often read them back through another one opened on the same file, so that
 * what they compare has been on disk. An event gets its identifier when it is first saved, and
 * later saves and removals go by that identifier.
 */
#include "platform/device/calendar/EventStore.h"

#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tavlo::device {
namespace {

using base::DateTime;
using base::DateTimeKind;
using base::TimeSpan;

class EventStoreTest : public ::testing::Test {
protected:
    std::filesystem::path file() const { return folder / "calendar.ics"; }
    // Opens a store of its own just to make a blank event; nothing is saved until the caller does
    // so. The first call finds no file yet, so a missing file has to count as an empty calendar.
    // Negative hours put the end before the start.
    CalendarEvent event(std::string title, DateTime start, double hours)
    {
        EventStore store(file());
        CalendarEvent e = store.makeEvent();
        e.title = std::move(title);
        e.startDate = start;
        e.endDate = start + TimeSpan::FromHours(hours);
        return e;
    }
    tavlo::testing::TempDir folder{"tavlo-calendar"};
    const DateTime noon{2026, 3, 14, 12, 0, 0, DateTimeKind::Utc};
};

TEST_F(EventStoreTest, SavedEventsComeBackFromTheFileWithNotesAndAlarm)
{
    {
        // The inner block closes the writing store before the file is read below.
        EventStore store(file());
        EXPECT_EQ(EventStore::authorizationStatus(), CalendarAuthorizationStatus::Authorized);
        // The comma, the semicolon and the line break in these texts have a meaning of their own
        // in iCalendar, so they must be escaped on writing and restored on reading.
        CalendarEvent match = event("Final, live", noon, 2);
        match.notes = "Channel 5; starts at noon\nBring snacks, too";
        match.url = "tavlo-programme:0190a000-0000-7000-8000-00000000000a";
        // The offset counts from the start, so a negative one rings before the event: 11:45 for a
        // start at noon.
        match.alarmOffset = TimeSpan::FromMinutes(-15);
        int changes = 0;
        auto sub = store.changed.Subscribe([&] { ++changes; });
        store.save(match);
        // save writes the new identifier back into the caller's event, which is why it takes a
        // variable.
        EXPECT_FALSE(match.identifier.empty());
        EXPECT_EQ(changes, 1);
    }
    std::ifstream in(file());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("BEGIN:VCALENDAR"), std::string::npos);
    EXPECT_NE(text.str().find("BEGIN:VALARM"), std::string::npos);

    EventStore reopened(file());
    const auto found = reopened.events(noon.AddDays(-1), noon.AddDays(1));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].title, "Final, live");
    EXPECT_EQ(found[0].notes, "Channel 5; starts at noon\nBring snacks, too");
    EXPECT_EQ(found[0].url, "tavlo-programme:0190a000-0000-7000-8000-00000000000a");
    EXPECT_EQ(found[0].startDate, noon);
    EXPECT_EQ(found[0].endDate, noon.AddHours(2));
    ASSERT_TRUE(found[0].alarmOffset.has_value());
    EXPECT_EQ(found[0].alarmOffset->Ticks(), TimeSpan::FromMinutes(-15).Ticks());
    EXPECT_EQ(found[0].calendarIdentifier, EventStore::kDefaultCalendarIdentifier);
}

TEST_F(EventStoreTest, SpanPredicateFindsOverlappingEventsInOrder)
{
    EventStore store(file());
    auto late = event("late", noon.AddHours(5), 1);
    auto early = event("early", noon.AddHours(-3), 4); // runs into the span
    auto before = event("before", noon.AddHours(-5), 1);
    for (auto* e : {&late, &early, &before})
        store.save(*e);
    struct Case {
        DateTime from, to;
        std::vector<std::string> titles;
    };
    // Events run from 17:00 to 18:00 (late), 9:00 to 13:00 (early) and 7:00 to 8:00 (before). The
    // second span, 13:00 to 17:00, touches the end of early and the start of late and finds
    // neither, so both limits are exclusive. The titles come back by start time although late was
    // saved first.
    for (const Case& c : {Case{noon, noon.AddHours(6), {"early", "late"}},
                          Case{noon.AddHours(1), noon.AddHours(5), {}},
                          Case{noon.AddDays(-1), noon.AddDays(1), {"before", "early", "late"}}}) {
        std::vector<std::string> titles;
        for (const auto& e : store.events(c.from, c.to))
            titles.push_back(e.title);
        EXPECT_EQ(titles, c.titles);
    }
}

TEST_F(EventStoreTest, UpdatesAndRemovesByIdentifier)
{
    EventStore store(file());
    auto show = event("Show", noon, 1);
    store.save(show);
    show.title = "Show (moved)";
    show.startDate = noon.AddDays(1);
    show.endDate = noon.AddDays(1).AddHours(1);
    // The event now carries an identifier, so this save replaces the stored one; the count of 1
    // below would be 2 if it were added.
    store.save(show);
    // Read through a fresh store while the first is still open: a save must reach the file at
    // once, not when the store is destroyed.
    EXPECT_EQ(EventStore(file()).eventWithIdentifier(show.identifier)->title, "Show (moved)");
    EXPECT_EQ(store.events(noon.AddDays(-2), noon.AddDays(2)).size(), 1u);
    store.remove(show.identifier);
    // Removing an identifier that is not there is quietly accepted.
    store.remove("unknown");
    EXPECT_FALSE(EventStore(file()).eventWithIdentifier(show.identifier).has_value());
}

TEST_F(EventStoreTest, RefusesBackwardEventsAndDamagedFiles)
{
    EventStore store(file());
    auto wrong = event("wrong", noon, -1);
    EXPECT_THROW(store.save(wrong), EventStoreError);
    // The check comes before the identifier is given, so a refused event still looks unsaved and
    // can be corrected and saved.
    EXPECT_TRUE(wrong.identifier.empty());
    std::ofstream(file()) << "this is no calendar";
    // The braces matter: with parentheses this statement would declare a function called file
    // instead of building a store.
    EXPECT_THROW(EventStore{file()}, EventStoreError);
}

} // namespace
} // namespace tavlo::device
