#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavlo::ingest {

// What a parse passed over, so that a caller can tell the user (or a log) why a playlist or a
// guide yielded fewer entries than it holds. Keeps counts and the first few samples only.
class ParseReport {
public:
    static constexpr std::size_t kMaxSamples = 20;

    struct Sample {
        std::int64_t Line = 0; // line of a playlist, entry number of a guide
        std::string Reason;
    };

    std::int64_t LinesRead = 0;
    // Lines that were not valid UTF-8 and were read as Windows-1252 instead.
    std::int64_t LinesDecoded = 0;
    std::int64_t Skipped = 0;
    // Entries kept with a text mended (NUL bytes taken out).
    std::int64_t Changed = 0;
    std::vector<Sample> Samples;

    void Skip(std::int64_t line, std::string reason);
};

} // namespace tavlo::ingest
