#pragma once

#include <cstdint>

namespace tavlo::models {

// States of one transfer, as the receivers hear them (the numbers travel as 32-bit integers).
enum class TransferStatus : std::int32_t {
    Pending = 1,
    Transferring = 2,
    Completed = 3,
    Cancelled = 4,
    Failed = 5,
};

} // namespace tavlo::models
