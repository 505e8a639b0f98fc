#pragma once

#include "core/ingest/PlaylistSink.h"

#include <vector>

namespace tavlo::ingest::detail {

// Gathers a parser's entries and hands them to the sink a batch at a time, reusing one buffer.
class EntryBatch {
public:
    EntryBatch(PlaylistSink& sink, std::size_t size);

    void Add(ParsedChannel entry);
    // Hands over what is gathered; call at the end of the parse.
    void Flush();

private:
    PlaylistSink& sink_;
    std::size_t size_;
    std::vector<ParsedChannel> entries_;
};

} // namespace tavlo::ingest::detail
