#include "core/ingest/detail/EntryBatch.h"

namespace tavlo::ingest::detail {

namespace {

// Storage beyond this is let go when a shorter text is written into it.
constexpr std::size_t kKeptCapacity = 16 * 1024;

} // namespace

EntryBatch::EntryBatch(PlaylistSink& sink, std::size_t size) : sink_(sink), size_(size)
{
    entries_.reserve(size_);
}

ParsedChannel& EntryBatch::Next()
{
    if (count_ == entries_.size())
        entries_.emplace_back();
    return entries_[count_];
}

void EntryBatch::Commit()
{
    ++count_;
    if (count_ >= size_)
        Flush();
}

void EntryBatch::Add(ParsedChannel entry)
{
    Next() = std::move(entry);
    Commit();
}

void EntryBatch::Flush()
{
    if (count_ == 0)
        return;
    // The count goes back first: a sink that throws leaves no entry to be handed over twice.
    const auto count = count_;
    count_ = 0;
    sink_.OnEntries(std::span<ParsedChannel>(entries_.data(), count));
}

void SetText(std::optional<std::string>& target, std::optional<std::string_view> value)
{
    if (!value) {
        target.reset();
        return;
    }
    if (!target || (target->capacity() > kKeptCapacity && value->size() <= kKeptCapacity))
        target.emplace(*value);
    else {
        // Cheaper than assign, which has to allow for a value inside the target itself.
        target->clear();
        target->append(value->data(), value->size());
    }
}

} // namespace tavlo::ingest::detail
