#pragma once

#include "core/data/Connection.h"

#include <exception>

namespace tavlo::data {

// After a failed write the log may hold the frames of the rolled-back transaction; truncating
// it gives their space back (a full disk would otherwise stay full).
inline void TruncateLogQuietly(Connection& connection)
{
    try {
        connection.Execute("PRAGMA wal_checkpoint(TRUNCATE)");
    } catch (const std::exception&) {
        // The failure that led here is the one to report.
    }
}

} // namespace tavlo::data
