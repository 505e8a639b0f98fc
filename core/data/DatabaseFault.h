#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tavlo::data {

// What a failed database operation means for the user and what they can do about it, for the
// failures they can act on: a full disk, a damaged file, a file or folder they may not write.
// Other failures are faults of the program and keep SQLite's own words.
class DatabaseFault {
public:
    // `code` is SQLite's (primary or extended) result code, `systemError` the errno behind it (0
    // when none), `detail` SQLite's message. Answers nothing for failures the user cannot act on.
    static std::optional<std::string> Explain(int code, int systemError,
                                              const std::filesystem::path& database,
                                              const std::string& detail);
    // The database file exists but cannot be opened for writing.
    static std::string NotWritable(const std::filesystem::path& database, int systemError);
};

} // namespace tavlo::data
