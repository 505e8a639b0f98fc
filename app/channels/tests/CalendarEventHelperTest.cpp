#include "app/channels/calendar/CalendarEventHelper.h"

#include "core/models/ChannelModelFields.h"
#include "core/models/ProgrammeModelFields.h"
#include "testing/ScopedTimeZone.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tavlo::channels {
namespace {

using base::DateTime;
using base::DateTimeKind;
using base::TimeSpan;

class CalendarEventHelperTest : public ::testing::Test {
protected:
    CalendarEventHelperTest()
    {
        models::Name(channel_) = "Arte HD";
        models::StreamAddress(channel_) = "http://user:secret@127.0.0.1:9/live/user/secret/7.ts";
        programme_.Id = base::Guid::Parse("0190a000-0000-7000-8000-0000000000aa");
        models::ProgrammeTitle(programme_) = "Evening News";
        programme_.Start = eight_;
        programme_.Stop = eight_ + TimeSpan::FromHours(1);
    }

    std::string FileText() const
    {
        std::ifstream in(file_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    tavlo::testing::ScopedTimeZone zone_{"Europe/Berlin"};
    tavlo::testing::TempDir folder_{"tavlo-guide-calendar"};
    std::filesystem::path file_ = folder_.Path() / "calendar.ics";
    // 20:00 to 21:00 in Berlin's summer time.
    const DateTime eight_{2026, 6, 10, 18, 0, 0, DateTimeKind::Utc};
    models::ChannelModel channel_;
    models::ProgrammeModel programme_;
};

TEST_F(CalendarEventHelperTest, ANewProgrammeGetsAnUnsavedEventWithAReminderAQuarterBefore)
{
    device::EventStore store(file_);
    const auto event = CalendarEventHelper::FindOrCreateCalendarEvent(channel_, programme_, store);
    ASSERT_TRUE(event);
    EXPECT_TRUE(event->identifier.empty());
    EXPECT_EQ(event->title, "Evening News on Arte HD");
    EXPECT_EQ(event->startDate, eight_);
    EXPECT_EQ(event->endDate, eight_ + TimeSpan::FromHours(1));
    ASSERT_TRUE(event->alarmOffset);
    // The reminder goes off at 19:45.
    EXPECT_EQ((event->startDate + *event->alarmOffset).ToLocalTime().Hour(), 19);
    EXPECT_EQ((event->startDate + *event->alarmOffset).ToLocalTime().Minute(), 45);
    EXPECT_EQ(event->url, "tavlo-programme:0190a000-0000-7000-8000-0000000000aa");
    EXPECT_TRUE(store.events(eight_.AddDays(-1), eight_.AddDays(1)).empty());
}

TEST_F(CalendarEventHelperTest, TheSavedEventComesBackTheSecondTimeWithItsOneReminder)
{
    {
        device::EventStore store(file_);
        auto event = CalendarEventHelper::FindOrCreateCalendarEvent(channel_, programme_, store);
        ASSERT_TRUE(event);
        event->notes = "Watch with the family";
        store.save(*event);
    }
    const auto text = FileText();
    EXPECT_NE(text.find("Evening News on Arte HD"), std::string::npos);
    EXPECT_NE(text.find("TRIGGER:-PT15M"), std::string::npos);
    // The playlist address carries credentials; it never reaches the calendar file.
    EXPECT_EQ(text.find("secret"), std::string::npos);

    device::EventStore reopened(file_);
    const auto again =
        CalendarEventHelper::FindOrCreateCalendarEvent(channel_, programme_, reopened);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->identifier.empty());
    EXPECT_EQ(again->notes, "Watch with the family");
    EXPECT_EQ(again->alarmOffset, TimeSpan::FromMinutes(-15));
    EXPECT_EQ(reopened.events(eight_.AddDays(-1), eight_.AddDays(1)).size(), 1u);
}

TEST_F(CalendarEventHelperTest, OtherEventsInTheSameSpanAreNotReused)
{
    device::EventStore store(file_);
    auto own = store.makeEvent();
    own.title = "Dinner";
    own.startDate = eight_;
    own.endDate = eight_ + TimeSpan::FromHours(1);
    store.save(own);
    auto other = programme_;
    other.Id = base::Guid::Parse("0190a000-0000-7000-8000-0000000000bb");
    auto otherEvent = CalendarEventHelper::FindOrCreateCalendarEvent(channel_, other, store);
    ASSERT_TRUE(otherEvent);
    store.save(*otherEvent);

    const auto event = CalendarEventHelper::FindOrCreateCalendarEvent(channel_, programme_, store);
    ASSERT_TRUE(event);
    EXPECT_TRUE(event->identifier.empty());
}

TEST_F(CalendarEventHelperTest, AProgrammeWithoutKeyHasNoEvent)
{
    device::EventStore store(file_);
    programme_.Id.reset();
    EXPECT_FALSE(CalendarEventHelper::FindOrCreateCalendarEvent(channel_, programme_, store));
}

} // namespace
} // namespace tavlo::channels
