#pragma once

#include <cstddef>
#include <cstdint>

namespace tavlo::ingest::fuzz {

// One entry point per fuzzed reader; each swallows the errors a reader may report for bad input
// and lets anything else (a crash, a sanitizer report) through.
void FuzzDetector(const std::uint8_t* data, std::size_t size);
void FuzzSimplePlaylist(const std::uint8_t* data, std::size_t size);
void FuzzAttributePlaylist(const std::uint8_t* data, std::size_t size);
void FuzzGuide(const std::uint8_t* data, std::size_t size);

} // namespace tavlo::ingest::fuzz
