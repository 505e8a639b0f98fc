/*
 * Checks how Mapper turns models into rows for storage and back again. Most tests map a model to
 * its entity, look at the values that mapping derives, such as kinds, keys, flags and times, and
 * often map back to see what survives. The clock is moved by hand, so stamped times can be
 * compared exactly. No database is opened.
 */
#include "core/data/Mapper.h"

#include <gtest/gtest.h>

namespace tavlo::data {
namespace {

namespace m = models;
using base::DateTime;
using base::DateTimeKind;

class MappingProfilesTest : public ::testing::Test {
protected:
    // Declared before the mapper because members are initialised in order of declaration and the
    // mapper is built from this clock.
    std::shared_ptr<base::ManualClock> clock_ =
        std::make_shared<base::ManualClock>(DateTime(2026, 3, 10, 12, 0, 0, DateTimeKind::Utc));
    Mapper mapper_{clock_};
};

TEST_F(MappingProfilesTest, ContentKindFollowsTheAddressAndBothNumbers)
{
    struct Case {
        const char* address;
        std::optional<int> first;
        std::optional<int> second;
        m::ContentKind expected;
    };
    // A series address counts as series only with both numbers present and not negative; 0 and 0
    // will do, while 1 with none, or 2 with -1, is stored as film. Upper case and a query after
    // the extension do not matter for films. "moviestar" shows that a path part merely beginning
    // with "movie" is not enough.
    const Case cases[] = {
        {"http://host/series/u/p/1.mkv", 0, 0, m::ContentKind::Series},
        {"http://host/series/u/p/1.mkv", 1, std::nullopt, m::ContentKind::Film},
        {"http://host/series/u/p/1.mkv", -1, 3, m::ContentKind::Film},
        {"http://host/series/u/p/1.mkv", 2, -1, m::ContentKind::Film},
        {"http://host/MOVIE/u/p/7.MP4", std::nullopt, std::nullopt, m::ContentKind::Film},
        {"http://host/film.mp4?token=1", std::nullopt, std::nullopt, m::ContentKind::Film},
        {"http://host/live/u/p/7.ts", 0, 0, m::ContentKind::Live},
        {"http://host/moviestar/7.ts", 0, 0, m::ContentKind::Live},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        m::ChannelModel model;
        model.Text3 = c.address;
        model.OptionalInteger1 = c.first;
        model.OptionalInteger2 = c.second;
        const auto row = mapper_.Map<ChannelEntity>(model);
        EXPECT_EQ(row.ContentKind, m::ToInt(c.expected));
        // Read back, the item carries the kind it was stored with.
        EXPECT_EQ(mapper_.Map<m::ChannelModel>(row).OptionalInteger3, m::ToInt(c.expected));
    }
    // With no address to judge by, the row gets kind 0, the value for live items.
    m::ChannelModel noAddress;
    EXPECT_EQ(mapper_.Map<ChannelEntity>(noAddress).ContentKind, 0);
}

TEST_F(MappingProfilesTest, KeysAreKeptOrNewAndUpdateTimesStamped)
{
    m::SectionModel model;
    // The model has no key yet, so each mapping makes a new one: mapping the same model twice
    // gives two different rows unless the first key is copied back, as is done below.
    const auto first = mapper_.Map<SectionEntity>(model);
    const auto second = mapper_.Map<SectionEntity>(model);
    EXPECT_FALSE(first.Id.IsEmpty());
    EXPECT_NE(first.Id, second.Id);
    EXPECT_EQ(first.UpdatedAt, clock_->UtcNow());

    model.Id = first.Id;
    // The clock stands still by itself, so without this step both stamps would be equal and the
    // comparison would fail.
    clock_->Advance(base::TimeSpan::FromMinutes(5));
    const auto third = mapper_.Map<SectionEntity>(model);
    EXPECT_EQ(third.Id, first.Id);
    EXPECT_GT(*third.UpdatedAt, *first.UpdatedAt);
}

TEST_F(MappingProfilesTest, ChannelFlagsAndRenamedMembers)
{
    struct Case {
        std::optional<bool> optionalFlag;
        bool expected;
    };
    // An absent flag counts as available; only an explicit false makes the row unavailable.
    for (const auto& c : {Case{std::nullopt, true}, Case{false, false}, Case{true, true}}) {
        m::ChannelModel model;
        model.OptionalFlag = c.optionalFlag;
        EXPECT_EQ(mapper_.Map<ChannelEntity>(model).IsAvailable, c.expected);
    }
    m::ChannelModel model;
    model.Text2 = "Name";
    model.OptionalInteger1 = 4;
    model.Integer1 = 12;
    model.OwnerKey = base::Guid::NewSequential();
    const auto entity = mapper_.Map<ChannelEntity>(model);
    EXPECT_EQ(entity.Name, "Name");
    EXPECT_EQ(entity.Number1, 4);
    EXPECT_FALSE(entity.IsHidden);
    const auto back = mapper_.Map<m::ChannelModel>(entity);
    EXPECT_EQ(back.Text2, "Name");
    EXPECT_EQ(back.OptionalInteger1, 4);
    EXPECT_EQ(back.Integer1, 12);
    EXPECT_EQ(back.OwnerKey, model.OwnerKey);
    // The model was never given a key, so the comparison is with the one the row received in
    // mapping.
    EXPECT_EQ(back.Id, entity.Id);
}

TEST_F(MappingProfilesTest, RecordKLastTimeIsItsTimeOrNow)
{
    m::ServiceRecordK model;
    // With no time in the model, the clock's current time is used; once set, the model's own time
    // wins.
    EXPECT_EQ(mapper_.Map<StoredRecordD>(model).LastTime, clock_->UtcNow());
    const DateTime earlier(2025, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    model.Time = earlier;
    EXPECT_EQ(mapper_.Map<StoredRecordD>(model).LastTime, earlier);
}

TEST_F(MappingProfilesTest, RecordFValuesRoundTripByKind)
{
    m::ServiceRecordF pair;
    pair.Kind = m::kRecordFKindPair;
    pair.Value = m::IntegerPair{3, 4};
    // Goes through the stored row and back, so the kind has to select the same value type when the
    // payload is read.
    const auto back = mapper_.Map<m::ServiceRecordF>(mapper_.Map<StoredRecordF>(pair));
    // Asserted first because std::get throws when the variant holds another type.
    ASSERT_TRUE(std::holds_alternative<m::IntegerPair>(back.Value));
    EXPECT_EQ(std::get<m::IntegerPair>(back.Value).Second, 4);

    m::ServiceRecordF snapshot;
    snapshot.Kind = m::kRecordFKindSnapshot;
    m::ServiceRecordL value;
    value.Text1 = "t:1";
    value.Value2 = DateTime(2026, 1, 2, 3, 4, 5, DateTimeKind::Utc);
    snapshot.Value = value;
    const auto snapshotBack = mapper_.Map<m::ServiceRecordF>(mapper_.Map<StoredRecordF>(snapshot));
    ASSERT_TRUE(std::holds_alternative<m::ServiceRecordL>(snapshotBack.Value));
    EXPECT_EQ(std::get<m::ServiceRecordL>(snapshotBack.Value).Text1, "t:1");
    EXPECT_EQ(std::get<m::ServiceRecordL>(snapshotBack.Value).Value2, value.Value2);
}

TEST_F(MappingProfilesTest, ProgrammeSnapshotCarriesTextsAndTimes)
{
    m::ProgrammeModel programme;
    programme.Text1 = "ch:1";
    // The quotes inside the title must be escaped in the JSON, or the payload could not be read
    // back.
    programme.Text2 = "Title \"quoted\"";
    programme.Start = DateTime(2026, 3, 10, 20, 0, 0, DateTimeKind::Utc);
    programme.Stop = DateTime(2026, 3, 10, 21, 0, 0, DateTimeKind::Utc);
    StoredRecordF row;
    row.Kind = m::kRecordFKindSnapshot;
    // The payload is written by ProgrammeSnapshotJson and read by the mapper, so the two must
    // agree on the field names and the form of times.
    row.Payload = ProgrammeSnapshotJson(programme);
    const auto back = mapper_.Map<m::ServiceRecordF>(row);
    const auto& snapshot = std::get<m::ServiceRecordL>(back.Value);
    EXPECT_EQ(snapshot.Text1, programme.Text1);
    EXPECT_EQ(snapshot.Text2, programme.Text2);
    EXPECT_EQ(snapshot.Value1, programme.Start);
    EXPECT_EQ(snapshot.Value2, programme.Stop);
}

TEST_F(MappingProfilesTest, RecordFKindsThatCannotBeReadAreRefused)
{
    struct Case {
        std::int32_t kind;
        bool pairValue;
    };
    // Kind and value type are judged together: each case pairs a number with a value that cannot
    // be stored under it, and mapping must throw instead of writing a row that could not be read
    // later.
    for (const auto& c : {Case{2, true}, Case{0, false}, Case{1, false}, Case{4, true}}) {
        SCOPED_TRACE(c.kind);
        m::ServiceRecordF model;
        model.Kind = c.kind;
        if (c.pairValue)
            model.Value = m::IntegerPair{};
        else
            model.Value = m::ServiceRecordL{};
        EXPECT_THROW(mapper_.Map<StoredRecordF>(model), NotSupportedError);
    }
    StoredRecordF row;
    row.Kind = 2;
    // The payload is well-formed JSON, so the refusal is not about a parse failure; kind 2 is
    // refused when reading just as it is when writing.
    row.Payload = "{}";
    EXPECT_THROW(mapper_.Map<m::ServiceRecordF>(row), NotSupportedError);
}

} // namespace
} // namespace tavlo::data
