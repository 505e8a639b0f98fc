/*
 * Checks the computed members of the service models: equality and hashes, display texts, programme
 * times, schedules and references. Most cases sit at an edge, such as a missing key, a blank text
 * or the exact stop time, because that is where the models' rules differ from one another.
 */
#include "core/models/ChannelModel.h"
#include "core/models/DisplayNameModel.h"
#include "core/models/DownloadModel.h"
#include "core/models/ProgrammeModel.h"
#include "core/models/SectionModel.h"
#include "core/models/ServiceRecords.h"

#include <gtest/gtest.h>

namespace tavlo::models {
namespace {

using base::DateTime;
using base::DateTimeKind;

TEST(IdentifiableModelTest, EqualityByKeyAndType)
{
    ChannelModel a;
    ChannelModel b;
    // Two models without a key are equal as long as their type is the same.
    EXPECT_TRUE(a.EqualsObject(&b));
    EXPECT_EQ(a.Hash(), b.Hash());
    // The qualified call bypasses the override in ChannelModel and reaches the base hash, which is
    // 0 without a key.
    EXPECT_EQ(static_cast<const IdentifiableModel&>(a).IdentifiableModel::Hash(), 0);
    b.Id = base::Guid::NewSequential();
    EXPECT_FALSE(a.EqualsObject(&b));
    EXPECT_FALSE(a.EqualsObject(nullptr));

    SectionModel section;
    section.Id = b.Id;
    // With the same key but another type, EqualsObject says no, while the base Equals compares the
    // key alone and says yes.
    EXPECT_FALSE(b.EqualsObject(&section));
    EXPECT_TRUE(b.IdentifiableModel::Equals(&section));
}

TEST(ChannelModelTest, IdentityIncludesText3Ordinally)
{
    struct Case {
        std::optional<std::string> left;
        std::optional<std::string> right;
        bool equal;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, true},
        {std::string("http://a"), std::string("http://a"), true},
        {std::string("http://a"), std::string("HTTP://A"), false},
        {std::string("http://a"), std::nullopt, false},
    };
    const auto id = base::Guid::NewSequential();
    for (const auto& c : cases) {
        ChannelModel a;
        ChannelModel b;
        a.Id = b.Id = id;
        a.Text3 = c.left;
        b.Text3 = c.right;
        EXPECT_EQ(a.Equals(&b), c.equal);
        EXPECT_EQ(a.EqualsObject(&b), c.equal);
        // The base comparison ignores Text3, so it holds in every case.
        EXPECT_TRUE(a.IdentifiableModel::Equals(&b));
        if (c.equal) {
            EXPECT_EQ(a.Hash(), b.Hash());
        }
    }
}

TEST(DisplayNameModelTest, DisplayTexts)
{
    struct Case {
        std::optional<std::string> text1;
        std::optional<std::string> text2;
        std::string expected;
        bool hasText;
    };
    // Text2 comes first, then Text1. A blank Text1 is left out but the separator stays, giving "A
    // - "; without Text2 there is no separator. When both are blank the type name stands in and
    // HasText is false.
    const Case cases[] = {
        {std::string("B"), std::string("A"), "A - B", true},
        {std::string("  "), std::string("A"), "A - ", true},
        {std::string("B"), std::nullopt, "B", true},
        {std::string(" "), std::string(""), "DisplayNameModel", false},
    };
    for (const auto& c : cases) {
        DisplayNameModel model;
        model.Text1 = c.text1;
        model.Text2 = c.text2;
        EXPECT_EQ(model.DisplayText(), c.expected);
        EXPECT_EQ(model.HasText(), c.hasText);
    }
    TaggedDisplayNameModel tagged;
    tagged.Text2 = "A";
    // A tag list that is present but empty falls back to the plain display text.
    tagged.Tags = TaggedDisplayNameModel::TagList{};
    EXPECT_EQ(tagged.DisplayText(), "A - ");
    tagged.Tags->push_back({"k", {"x", "y"}});
    tagged.Tags->push_back({"j", {}});
    // Each tag gives one line ending in a newline, its values joined by commas; a tag without
    // values keeps its separator.
    EXPECT_EQ(tagged.DisplayText(), "k - x,y\nj - \n");
}

TEST(ProgrammeModelTest, OnNowAndEndedAtTheEdges)
{
    const DateTime start(2026, 3, 10, 20, 0, 0, DateTimeKind::Utc);
    const DateTime stop(2026, 3, 10, 21, 0, 0, DateTimeKind::Utc);
    ProgrammeModel programme;
    programme.Start = start;
    programme.Stop = stop;
    struct Case {
        DateTime now;
        bool onNow;
        bool ended;
    };
    // The start belongs to the programme and the stop does not. At 21:00:00 exactly it is neither
    // on now nor ended; it has ended one second later.
    for (const auto& c :
         {Case{start, true, false}, Case{stop, false, false}, Case{stop.AddSeconds(1), false, true},
          Case{start.AddSeconds(-1), false, false}}) {
        EXPECT_EQ(programme.IsOnNow(c.now), c.onNow);
        EXPECT_EQ(programme.HasEnded(c.now), c.ended);
    }
    // With the times swapped, the moment that is now the start must still not count as on now.
    programme.Start = stop;
    programme.Stop = start;
    EXPECT_FALSE(programme.IsOnNow(stop));
}

TEST(ServiceRecordsTest, ComputedMembers)
{
    DownloadModel download;
    download.ScheduledStart = DateTime(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    EXPECT_FALSE(download.HasSchedule());
    // Equal start and stop still make a schedule, since only their presence counts.
    download.ScheduledStop = download.ScheduledStart;
    EXPECT_TRUE(download.HasSchedule());

    ServiceRecordJ j;
    EXPECT_EQ(j.DisplayText(), "ServiceRecordJ");
    // Only an absent text brings the type name; an empty one is shown as it is.
    j.Text1 = "";
    EXPECT_EQ(j.DisplayText(), "");

    ServiceRecordC c;
    EXPECT_FALSE(c.HasText5());
    c.Text5 = " ";
    EXPECT_TRUE(c.HasText5());

    SectionModel section;
    EXPECT_EQ(section.DisplayText(), "SectionModel");
    section.Text3 = "";
    EXPECT_EQ(section.DisplayText(), "");

    ServiceRecordK k;
    k.Text3 = "a:b";
    EXPECT_EQ(k.ReferenceText(), k.ReferenceText());
    // The colon is escaped as %3A so that the reference keeps its four parts.
    EXPECT_EQ(k.ReferenceText(), "tavlo:ServiceRecordK:Text:a%3Ab");
}

} // namespace
} // namespace tavlo::models
