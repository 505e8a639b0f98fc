#include "core/ingest/BackendRecords.h"
#include "core/ingest/CombinedParseResult.h"
#include "core/ingest/ProviderRecords.h"

#include <gtest/gtest.h>

#include <concepts>

namespace tavlo::ingest {
namespace {

// Records have no equality of their own: two records are the same only as one object.
static_assert(!std::equality_comparable<ProviderRecordA>);
static_assert(!std::equality_comparable<ProviderRecordJ>);
static_assert(!std::equality_comparable<GuideChannel>);

TEST(RecordsTest, NewRecordsAreEmpty)
{
    const ProviderRecordE e;
    EXPECT_FALSE(e.Text.has_value());
    EXPECT_FALSE(e.Time.has_value());
    EXPECT_TRUE(e.Id.IsEmpty());
    const GuideProgramme programme;
    EXPECT_TRUE(programme.Key.IsEmpty());
    EXPECT_EQ(programme.Start, base::DateTime());
    const BackendRecordA backend;
    EXPECT_FALSE(backend.OptionalNumber.has_value());
    const CombinedParseResult result;
    EXPECT_TRUE(result.Channels.empty());
    EXPECT_TRUE(result.Programmes.empty());
}

} // namespace
} // namespace tavlo::ingest
