/*
 * Reads small XML lists from strings and checks the items returned, an empty root, and the error
 * for a broken document.
 */
#include "core/ingest/XmlListReader.h"
#include "core/ingest/GuideXmlReader.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tavlo::ingest {
namespace {

std::vector<XmlListItem> Read(const std::string& text)
{
    std::istringstream stream(text);
    return XmlListReader().ReadItems(stream);
}

// Only items directly under the root count, so the nested one is left out. Names and values are
// trimmed, and a missing name or value is absent, not empty.
TEST(XmlListReaderTest, ReadsItemsInOrder)
{
    const auto items = Read("<items><item name=\" a \"> 1 </item><item>2</item>"
                            "<other>x</other><item name=\"c\"/><group><item>nested</item></group>"
                            "</items>");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].Name, "a");
    EXPECT_EQ(items[0].Value, "1");
    EXPECT_EQ(items[1].Name, std::nullopt);
    EXPECT_EQ(items[1].Value, "2");
    EXPECT_EQ(items[2].Name, "c");
    EXPECT_EQ(items[2].Value, std::nullopt);
}

TEST(XmlListReaderTest, RootWithoutItemsGivesAnEmptyList)
{
    EXPECT_TRUE(Read("<items/>").empty());
    EXPECT_TRUE(Read("<items>\n</items>").empty());
}

// The error replaces any result; the item already begun is not returned.
TEST(XmlListReaderTest, MalformedDocumentFails)
{
    EXPECT_THROW(Read("<items><item>1</items>"), GuideFormatError);
}

} // namespace
} // namespace tavlo::ingest
