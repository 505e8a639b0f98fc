/*
 * Checks that a batch hands its entries to a sink in groups of a fixed size, and that the text
 * helper reuses storage within limits. The sink copies sizes and addresses out during the call,
 * because the batch fills the same entries again afterwards.
 */
#include "core/ingest/detail/EntryBatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavlo::ingest {
namespace {

class CountingSink : public PlaylistSink {
public:
    void OnGroup(ParsedGroup) override {}
    void OnEntries(std::span<ParsedChannel> entries) override
    {
        sizes.push_back(entries.size());
        for (const auto& entry : entries)
            urls.push_back(entry.Url.value_or("<none>"));
    }
    std::vector<std::size_t> sizes;
    std::vector<std::string> urls;
};

TEST(EntryBatchTest, HandsOverFullBatchesAndTheRestOnFlush)
{
    CountingSink sink;
    detail::EntryBatch batch(sink, 3);
    // With a batch size of 3, the commits of entries 2 and 5 each hand over three entries, and
    // entry 6 waits for the flush.
    for (int i = 0; i < 7; ++i) {
        auto& entry = batch.Next();
        // The place of entry i is the one entry i - 3 had: the sink has seen it by now.
        if (i >= 3) {
            EXPECT_EQ(entry.Url, std::to_string(i - 3));
        }
        detail::SetText(entry.Url, std::to_string(i));
        batch.Commit();
    }
    batch.Flush();
    // A second flush finds nothing pending and must not call the sink, or sizes would end in an
    // extra 0.
    batch.Flush();
    EXPECT_EQ(sink.sizes, (std::vector<std::size_t>{3, 3, 1}));
    EXPECT_EQ(sink.urls, (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6"}));
}

TEST(EntryBatchTest, SetTextKeepsStorageButNotTheSizeOfOneVeryLongText)
{
    std::optional<std::string> text;
    detail::SetText(text, std::string_view("short"));
    EXPECT_EQ(text, "short");
    detail::SetText(text, std::nullopt);
    EXPECT_FALSE(text);
    detail::SetText(text, std::string_view(""));
    EXPECT_EQ(text, "");

    detail::SetText(text, std::string_view("a text of a few dozen bytes, as names are"));
    const auto* storage = text->data();
    detail::SetText(text, std::string_view("a shorter one"));
    EXPECT_EQ(text, "a shorter one");
    // The same address proves that the shorter text was written into the existing buffer.
    EXPECT_EQ(text->data(), storage);

    const std::string huge(1 << 20, 'h');
    detail::SetText(text, huge);
    EXPECT_EQ(text, huge);
    detail::SetText(text, std::string_view("small again"));
    EXPECT_EQ(text, "small again");
    // The huge text takes 1 MiB, so the capacity must fall below 256 KiB.
    EXPECT_LT(text->capacity(), huge.size() / 4);
}

} // namespace
} // namespace tavlo::ingest
