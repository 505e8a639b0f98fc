/*
 * Checks the two encodings of model records: JSON text, which names absent fields as null, and a
 * protobuf wire format, which leaves them out. The binary output is parsed without a schema into
 * an UnknownFieldSet, so the tests see the bare field numbers and values. Both kinds of body are
 * also compared with the plain output of the same record and checked for their media type.
 */
#include "net/ModelBodies.h"

#include <google/protobuf/unknown_field_set.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace tavlo::net {
namespace {

using google::protobuf::UnknownField;
using google::protobuf::UnknownFieldSet;

const base::Guid kKey = base::Guid::Parse("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");

// Mixes set and unset fields on purpose. OptionalInteger1 is present but holds 0, which must be
// kept apart from a value that is absent.
models::ChannelModel Channel()
{
    models::ChannelModel channel;
    channel.Id = kKey;
    channel.Text2 = "News One";
    channel.Text3 = "http://streams.test/news1";
    channel.OptionalInteger1 = 0;
    channel.Flag = true;
    channel.UpdatedAt = base::DateTime(2026, 3, 10, 12, 0, 0, base::DateTimeKind::Utc);
    return channel;
}

// The fields of a record written in the wire format, by number.
std::map<int, const UnknownField*> Fields(const UnknownFieldSet& set)
{
    // Sorted by field number, with the first entry kept if a number occurs twice. The pointers
    // lead into the given set, so it must outlive the map and stay unchanged.
    std::map<int, const UnknownField*> fields;
    for (int i = 0; i < set.field_count(); ++i)
        fields.emplace(set.field(i).number(), &set.field(i));
    return fields;
}

TEST(ModelBodiesTest, JsonTextNamesEveryFieldAndWritesAbsentOnesAsNull)
{
    const auto json = nlohmann::json::parse(ModelBodies::ToJsonText(Channel()));
    EXPECT_EQ(json.at("id"), kKey.ToString());
    EXPECT_EQ(json.at("text3"), "http://streams.test/news1");
    EXPECT_TRUE(json.at("text1").is_null());
    EXPECT_EQ(json.at("optionalInteger1"), 0);
    EXPECT_TRUE(json.at("optionalFlag").is_null());
    EXPECT_EQ(json.at("flag"), true);
    EXPECT_EQ(json.at("updatedAt"), Channel().UpdatedAt->ToIsoString());
    // Counts the null members too, so a field that is dropped from or added to the text is noticed
    // here.
    EXPECT_EQ(json.size(), 17u);

    models::TaggedDisplayNameModel tagged;
    // "b" is added before "a", so an encoder that sorts by key would fail the check below.
    tagged.Tags = models::TaggedDisplayNameModel::TagList{{"b", {"x", "y"}}, {"a", {"z"}}};
    const auto tags = nlohmann::json::parse(ModelBodies::ToJsonText(tagged)).at("tags");
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0].at("key"), "b") << "the tags keep the order they were added in";
    EXPECT_EQ(tags[0].at("values"), (std::vector<std::string>{"x", "y"}));
}

TEST(ModelBodiesTest, TheJsonBodyCarriesTheTextAsJson)
{
    models::LinkModel link;
    link.Text = "entry:1";
    const auto body = ModelBodies::ToJsonBody(link);
    EXPECT_EQ(body->ReadAsBytes(), ModelBodies::ToJsonText(link));
    EXPECT_EQ(body->Headers().Get("Content-Type").value_or(""), "application/json; charset=utf-8");
}

TEST(ModelBodiesTest, TheWireFormatNumbersFieldsInOrderAndLeavesOutWhatIsAbsent)
{
    std::stringstream stream;
    ModelBodies::WriteBinary(Channel(), stream);
    UnknownFieldSet set;
    ASSERT_TRUE(set.ParseFromString(stream.str()));
    const auto fields = Fields(set);
    // The key, text 2 and 3, the present optional integer that holds 0, the flag and the time;
    // the zero integer, the absent texts and the absent optional flag are left out.
    std::vector<int> numbers;
    for (const auto& [number, field] : fields)
        numbers.push_back(number);
    EXPECT_EQ(numbers, (std::vector<int>{1, 4, 5, 7, 12, 14}));
    const auto& key = kKey.ToBytes();
    // The key travels as its raw bytes and not as the hyphenated text used in JSON.
    EXPECT_EQ(fields.at(1)->length_delimited(), std::string(key.begin(), key.end()));
    EXPECT_EQ(fields.at(5)->length_delimited(), "http://streams.test/news1");
    // The field is written although its value is 0, because presence and not the value decides for
    // an optional.
    EXPECT_EQ(fields.at(7)->varint(), 0u);
    EXPECT_EQ(fields.at(12)->varint(), 1u);
    // The time is a nested record, so its bytes are parsed once more: first the ticks, then the
    // kind.
    UnknownFieldSet time;
    ASSERT_TRUE(time.ParseFromString(fields.at(14)->length_delimited()));
    EXPECT_EQ(time.field(0).varint(), static_cast<std::uint64_t>(Channel().UpdatedAt->Ticks()));
    EXPECT_EQ(time.field(1).varint(), static_cast<std::uint64_t>(base::DateTimeKind::Utc));
}

TEST(ModelBodiesTest, ABinaryBodyCarriesOnlyTheBytesOfTheRecord)
{
    models::DownloadModel download;
    download.Text1 = "film";
    download.State = 3;
    std::stringstream alone;
    // The record written alone gives the bytes to compare with.
    ModelBodies::WriteBinary(download, alone);

    std::stringstream stream;
    // The stream already holds text when the body is made. A body built from the whole stream
    // would carry this text in front of the record and fail the comparison.
    stream << "bytes that were there before";
    const auto body = ModelBodies::ToBinaryBody(download, stream);

    EXPECT_EQ(body->ReadAsBytes(), alone.str());
    EXPECT_EQ(body->Headers().Get("Content-Type").value_or(""), ModelBodies::kBinaryMediaType);
}

} // namespace
} // namespace tavlo::net
