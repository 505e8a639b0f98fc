/*
 * Runs the attribute playlist target on every input libFuzzer supplies.
 */
#include "core/ingest/fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tavlo::ingest::fuzz::FuzzAttributePlaylist(data, size);
    return 0;
}
