#pragma once

#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tavlo::viewmodels {

// The answer of a picture lookup; Value is absent when nothing was found.
struct PictureLookupResult {
    std::optional<std::string> Value;
    // Why nothing was found, for the log.
    std::string Reason;

    std::string ToString() const { return Value ? *Value : "nothing found (" + Reason + ")"; }
};

// Finds a picture address for an item by its title and, for episodes, its two numbers.
// Any thread may call it; it resumes the caller on the caller's executor.
class IPictureLookup {
public:
    virtual ~IPictureLookup() = default;
    virtual async::Task<PictureLookupResult>
    LookupPictureAsync(std::string searchText, async::CancellationToken token,
                       std::optional<std::int32_t> number1, std::optional<std::int32_t> number2,
                       std::optional<std::int32_t> number3) = 0;
};

} // namespace tavlo::viewmodels
