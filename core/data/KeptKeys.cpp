/*
 * Matches addresses to old keys through one flat vector: Add appends hashed entries, Seal sorts
 * them so that equal addresses form a run, and Take binary-searches for the run and hands out its
 * keys in turn. Take relies on that sort, so Seal has to come between the last Add and the first
 * Take.
 */
#include "core/data/KeptKeys.h"

#include <algorithm>
#include <functional>
#include <tuple>

namespace tavlo::data {

namespace {

// FNV-1a, a hash independent of the standard library's.
std::uint64_t OtherHash(std::string_view text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace

void KeptKeys::Add(std::string_view address, const base::Guid& key)
{
    Entry entry;
    entry.First = std::hash<std::string_view>()(address);
    entry.Second = OtherHash(address);
    entry.Order = static_cast<std::uint32_t>(entries_.size());
    entry.Key = key;
    entries_.push_back(entry);
}

void KeptKeys::Seal()
{
    // std::sort is not stable, so Order breaks ties and keeps the entries of one address in the
    // order they were added.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.First, a.Second, a.Order) < std::tie(b.First, b.Second, b.Order);
    });
    entries_.shrink_to_fit();
}

std::optional<base::Guid> KeptKeys::Take(std::string_view address)
{
    if (entries_.empty())
        return std::nullopt;
    const std::uint64_t first = std::hash<std::string_view>()(address);
    const std::uint64_t second = OtherHash(address);
    const auto run = std::lower_bound(
        entries_.begin(), entries_.end(), std::pair(first, second),
        [](const Entry& entry, const std::pair<std::uint64_t, std::uint64_t>& hash) {
            return std::pair(entry.First, entry.Second) < hash;
        });
    // An address no old item had leaves contended_ untouched.
    if (run == entries_.end() || run->First != first || run->Second != second)
        return std::nullopt;
    auto sameAddress = [&](std::vector<Entry>::const_iterator entry) {
        return entry != entries_.end() && entry->First == first && entry->Second == second;
    };
    if (sameAddress(run + 1))
        contended_ = true;
    // The run's first entry counts for the whole run. With two old items, Takes return entries 0
    // and 1; a third lands past the run and gets nothing, and Taken stays 2.
    const auto next = run + run->Taken;
    if (!sameAddress(next)) {
        contended_ = true;
        return std::nullopt;
    }
    ++run->Taken;
    return next->Key;
}

std::vector<base::Guid> KeptKeys::Keys() const
{
    std::vector<base::Guid> keys;
    keys.reserve(entries_.size());
    for (const auto& entry : entries_)
        keys.push_back(entry.Key);
    return keys;
}

void KeptKeys::Restart()
{
    // contended_ is not reset here.
    for (auto& entry : entries_)
        entry.Taken = 0;
}

} // namespace tavlo::data
