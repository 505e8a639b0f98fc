#pragma once

#include "core/ingest/PlaylistSink.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlo::ingest::detail {

// Gathers a parser's entries and hands them to the sink a batch at a time. The entries of a
// batch are kept after the sink saw them and written over for the next batch, so that a sink
// that copies the texts (rather than moving them out) leaves their storage to be used again.
class EntryBatch {
public:
    EntryBatch(PlaylistSink& sink, std::size_t size);

    // The place of the next entry: an entry of an earlier batch as the sink left it, or a new
    // one. The parser sets every member (see SetText), then calls Commit.
    ParsedChannel& Next();
    // Takes the entry written into Next()'s place; hands the batch over when it is full.
    void Commit();

    void Add(ParsedChannel entry);
    // Hands over what is gathered; call at the end of the parse.
    void Flush();

private:
    PlaylistSink& sink_;
    std::size_t size_;
    std::size_t count_ = 0;
    std::vector<ParsedChannel> entries_;
};

// Sets a text of a reused entry, keeping its storage unless that grew far beyond the text: one
// very long address must not hold its size for the rest of the parse.
void SetText(std::optional<std::string>& target, std::optional<std::string_view> value);

} // namespace tavlo::ingest::detail
