/*
 * Checks that references made by the two Create functions read back the same key or text, and what
 * the readers answer for texts of another shape. Construction accepts malformed text; the failure
 * shows when ReferencedType is asked.
 */
#include "core/models/CompositeReference.h"

#include <gtest/gtest.h>

namespace tavlo::models {
namespace {

TEST(CompositeReferenceTest, IdentifierReferenceReadsBack)
{
    const auto id = base::Guid::NewSequential();
    const CompositeReference reference(
        CompositeReference::CreateIdentifierReference("ChannelModel", id));
    EXPECT_EQ(reference.ReferencedId(), id);
    EXPECT_FALSE(reference.ReferencedText());
    EXPECT_EQ(reference.ReferencedType(), "ChannelModel");
}

TEST(CompositeReferenceTest, TextWithColonsReadsBackExactly)
{
    // Colons separate the parts of a reference and percent signs mark escapes, so a text holding
    // both proves that the escaping is undone exactly.
    const CompositeReference reference(
        CompositeReference::CreateTextReference("ServiceRecordK", std::string("a:b%c d")));
    EXPECT_EQ(reference.ReferencedText(), "a:b%c d");
    EXPECT_FALSE(reference.ReferencedId());
}

TEST(CompositeReferenceTest, MalformedTexts)
{
    struct Case {
        std::optional<std::string> text;
        bool parses;
        std::optional<std::string> type;
    };
    // Only four colon-separated parts parse: three or five fail. The third part is case-sensitive,
    // so "text" fails where "Text" passes, while the number 7 is accepted.
    const Case cases[] = {
        {std::nullopt, false, std::nullopt},
        {std::string(), false, std::nullopt},
        {std::string("tavlo:ChannelModel:Text"), false, std::nullopt},
        {std::string("tavlo:ChannelModel:Text:a:b"), false, std::nullopt},
        {std::string("tavlo:ChannelModel:7:abc"), true, std::string("ChannelModel")},
        {std::string("tavlo:NoSuchType:Text:abc"), true, std::nullopt},
        {std::string("tavlo:ChannelModel:text:abc"), false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or("<none>"));
        const CompositeReference reference(c.text);
        if (c.parses) {
            EXPECT_EQ(reference.ReferencedType(), c.type);
        } else {
            // For malformed text only ReferencedType throws; the other two readers answer empty.
            EXPECT_THROW(reference.ReferencedType(), std::logic_error);
            EXPECT_FALSE(reference.ReferencedText());
            EXPECT_FALSE(reference.ReferencedId());
        }
    }
    // Kind 7 parses but is not Text, so it yields no text. An unknown type name loses only the
    // type.
    EXPECT_FALSE(CompositeReference(std::string("tavlo:ChannelModel:7:abc")).ReferencedText());
    EXPECT_EQ(CompositeReference(std::string("tavlo:NoSuchType:Text:abc")).ReferencedText(), "abc");
    EXPECT_THROW(CompositeReference(std::string("tavlo:X:Identifier:nope")).ReferencedId(),
                 std::invalid_argument);
}

} // namespace
} // namespace tavlo::models
