/*
 * Builds a channel decorator and a model entry by hand and checks the values they derive from the
 * objects attached to them. The tests assign the public pointers one after another and read the
 * results between the steps, so the order of the lines within a test matters. Absent objects are
 * covered next to present ones, because some members then fall back to an empty result while
 * others throw std::logic_error.
 */
#include "core/viewmodels/items/ChannelDecorator.h"
#include "core/models/ChannelModelFields.h"
#include "core/viewmodels/items/ModelEntry.h"
#include "core/models/ProgrammeModelFields.h"

#include <gtest/gtest.h>

namespace tavlo::viewmodels {
namespace {

TEST(ChannelDecoratorTest, DetailsWinOverTheSourceChannel)
{
    struct Case {
        const char* name;
        bool withSource;
        std::optional<std::string> sourcePicture;
        std::optional<std::string> sourceStream;
        bool withDetails;
        std::optional<std::string> pictureText;
        std::optional<std::string> streamText;
        std::optional<std::string> picture;
        std::optional<std::string> stream;
        bool hasPicture;
    };
    // The row with an empty source picture separates two ideas: Picture() still hands back the
    // empty string, while HasPicture() is false for it just as for an absent one.
    const std::vector<Case> cases = {
        {"nothing", false, {}, {}, false, {}, {}, {}, {}, false},
        {"source",
         true,
         "s.png",
         "http://127.0.0.1/s",
         false,
         {},
         {},
         "s.png",
         "http://127.0.0.1/s",
         true},
        {"empty source picture", true, "", {}, false, {}, {}, "", {}, false},
        {"details", true, "s.png", "http://127.0.0.1/s", true, "d.png", "http://127.0.0.1/d",
         "d.png", "http://127.0.0.1/d", true},
        {"details without texts",
         true,
         "s.png",
         "http://127.0.0.1/s",
         true,
         {},
         {},
         "s.png",
         "http://127.0.0.1/s",
         true},
    };
    for (const auto& c : cases) {
        ChannelDecorator decorator;
        if (c.withSource) {
            decorator.Source = std::make_shared<models::ChannelModel>();
            PictureAddress(*decorator.Source) = c.sourcePicture;
            StreamAddress(*decorator.Source) = c.sourceStream;
        }
        // Details replace the source text by text, not as a whole: in the last row SourceDetails
        // is set but both its texts are absent, so s.png and the source's stream are still
        // expected.
        if (c.withDetails)
            decorator.SourceDetails = std::make_shared<ChannelSourceDetails>(
                ChannelSourceDetails{c.pictureText, c.streamText});
        EXPECT_EQ(decorator.Picture(), c.picture) << c.name;
        EXPECT_EQ(decorator.StreamAddress(), c.stream) << c.name;
        EXPECT_EQ(decorator.HasPicture(), c.hasPicture) << c.name;
    }
}

TEST(ChannelDecoratorTest, ChannelMembersNeedAChannel)
{
    ChannelDecorator decorator;
    // Reading a channel member without a channel is an error, but the related title is optional
    // and simply comes back absent.
    EXPECT_THROW(decorator.StreamKey(), std::logic_error);
    EXPECT_THROW(decorator.IsKindZero(), std::logic_error);
    EXPECT_EQ(decorator.RelatedTitle(), std::nullopt);

    decorator.Channel = std::make_shared<models::ChannelModel>();
    StreamAddress(*decorator.Channel) = "http://127.0.0.1/live";
    EXPECT_EQ(decorator.StreamKey(), "stream:http://127.0.0.1/live");
    // A kind that was never set does not count as zero; it takes the explicit 0 below to turn the
    // answer true.
    EXPECT_FALSE(decorator.IsKindZero());
    Kind(*decorator.Channel) = 1;
    EXPECT_FALSE(decorator.IsKindZero());
    Kind(*decorator.Channel) = 0;
    EXPECT_TRUE(decorator.IsKindZero());

    decorator.Related = std::make_shared<models::ProgrammeModel>();
    ProgrammeTitle(*decorator.Related) = "Evening news";
    EXPECT_EQ(decorator.RelatedTitle(), "Evening news");
}

// Passing no id makes a record without a key, which the equality test needs as a case of its own.
std::shared_ptr<models::ServiceRecordA> Status(std::optional<base::Guid> id, std::int32_t status)
{
    auto record = std::make_shared<models::ServiceRecordA>();
    record->Id = id;
    record->Integer1 = status;
    return record;
}

TEST(ModelEntryTest, OpenStatusIsZeroOrOne)
{
    ModelEntry entry;
    EXPECT_TRUE(entry.IsEnabled);
    EXPECT_FALSE(entry.HasOpenStatus());
    // The values around 0 and 1 rule out looser conditions: -1 would pass a plain "below two", and
    // 5 would pass "anything but two".
    for (auto [status, open] :
         {std::pair{0, true}, {1, true}, {2, false}, {5, false}, {-1, false}}) {
        entry.Model = Status(std::nullopt, status);
        EXPECT_EQ(entry.HasOpenStatus(), open) << status;
    }
}

TEST(ModelEntryTest, EqualityAndHashFollowTheRecordsKey)
{
    const auto key = base::Guid::NewGuid();
    ModelEntry a;
    ModelEntry b;
    a.Model = Status(key, 0);
    // The statuses 0 and 6 differ on purpose, so equality and equal hashes can only come from the
    // shared key.
    b.Model = Status(key, 6);
    EXPECT_TRUE(a.Equals(&b));
    EXPECT_TRUE(a.EqualsObject(&b));
    EXPECT_EQ(a.Hash(), b.Hash());
    EXPECT_FALSE(a.Equals(nullptr));

    b.Model = Status(std::nullopt, 0);
    EXPECT_FALSE(a.Equals(&b));
    a.Model = Status(std::nullopt, 1);
    // Two records that both lack a key are equal, even with the statuses 1 and 0.
    EXPECT_TRUE(a.Equals(&b));

    b.Model.reset();
    // Without a record on the other side Equals() throws, yet Hash() answers 0 for the same entry.
    EXPECT_THROW(a.Equals(&b), std::logic_error);
    EXPECT_EQ(b.Hash(), 0);
}

} // namespace
} // namespace tavlo::viewmodels
