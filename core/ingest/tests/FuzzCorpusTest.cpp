#include "core/ingest/fuzz/FuzzTargets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tavlo::ingest {
namespace {

// Replays the fuzzers' corpus with the normal build, so inputs that once broke a reader stay
// covered where no fuzzer runs.
TEST(FuzzCorpusTest, EveryInputReadsWithoutCrashing)
{
    const std::filesystem::path corpus = TAVLO_INGEST_FUZZ_CORPUS;
    int replayed = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(file)), {});
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
        SCOPED_TRACE(entry.path().string());
        EXPECT_NO_THROW(fuzz::FuzzDetector(bytes, data.size()));
        EXPECT_NO_THROW(fuzz::FuzzSimplePlaylist(bytes, data.size()));
        EXPECT_NO_THROW(fuzz::FuzzAttributePlaylist(bytes, data.size()));
        EXPECT_NO_THROW(fuzz::FuzzGuide(bytes, data.size()));
        ++replayed;
    }
    EXPECT_GT(replayed, 0);
}

} // namespace
} // namespace tavlo::ingest
