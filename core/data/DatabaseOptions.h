#pragma once

#include <cstdint>
#include <filesystem>

namespace tavlo::data {

// Settings of the local database, read by the provider, the programme store and the data
// services.
class DatabaseOptions {
public:
    virtual ~DatabaseOptions() = default;
    virtual std::filesystem::path DatabasePath() const = 0;
    // True: date-times are stored as 100 ns ticks. The connection stores ticks only.
    virtual bool StoreDatesAsTicks() const = 0;
    // Rows per transaction of a batched write.
    virtual std::int32_t BatchSize() const = 0;
};

// Where the database file lies.
class DatabaseFolderSource {
public:
    virtual ~DatabaseFolderSource() = default;
    virtual std::filesystem::path DatabaseFolder() const = 0;
};

} // namespace tavlo::data
