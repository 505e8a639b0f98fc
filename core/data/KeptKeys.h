#pragma once

#include "platform/base/Guid.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tavlo::data {

// The keys of a playlist's stored items by stream address, for a reload that gives each new item
// the key of the old item with the same address: the n-th occurrence of an address in the new
// content takes the key of its n-th old occurrence, so that what the user filed under the key
// stays attached. The playlist's groups are kept the same way by their titles. Holds 40 bytes per
// old item (two independent 64-bit hashes of its address, not the text), so a large playlist's
// reload does not hold every address while it reads the new content; two different addresses share
// both hashes with a chance of about n^2 / 2^129.
class KeptKeys {
public:
    // Adds an old item; add them in their stored order.
    void Add(std::string_view address, const base::Guid& key);
    // Makes the added items ready for Take; call once, after the last Add.
    void Seal();
    // The key of the next old item with this address not yet taken; none when there is none.
    std::optional<base::Guid> Take(std::string_view address);
    // Whether a Take met an address that more than one old item had, or one whose old items were
    // all taken: only then does the order of the Takes decide which item gets which key.
    bool Contended() const { return contended_; }
    // Makes every key available again, as before the first Take.
    void Restart();
    // Every old key, in no particular order.
    std::vector<base::Guid> Keys() const;

    std::size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        std::uint64_t First = 0;
        std::uint64_t Second = 0;
        // Among the entries of one address, the first holds how many of them were taken.
        std::uint32_t Order = 0;
        std::uint32_t Taken = 0;
        base::Guid Key;
    };

    std::vector<Entry> entries_;
    bool contended_ = false;
};

} // namespace tavlo::data
