#pragma once

#include <cstdint>

namespace tavlo::models {

// Progress of one transfer. TotalBytes is -1 while the length is unknown (no percentage then).
struct TransferProgress {
    double Percentage = 0.0;
    std::int64_t BytesTransferred = 0;
    std::int64_t TotalBytes = -1;
};

} // namespace tavlo::models
