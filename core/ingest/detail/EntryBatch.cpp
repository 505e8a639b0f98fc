#include "core/ingest/detail/EntryBatch.h"

namespace tavlo::ingest::detail {

EntryBatch::EntryBatch(PlaylistSink& sink, std::size_t size) : sink_(sink), size_(size)
{
    entries_.reserve(size_);
}

void EntryBatch::Add(ParsedChannel entry)
{
    entries_.push_back(std::move(entry));
    if (entries_.size() >= size_)
        Flush();
}

void EntryBatch::Flush()
{
    if (entries_.empty())
        return;
    sink_.OnEntries(entries_);
    entries_.clear();
}

} // namespace tavlo::ingest::detail
