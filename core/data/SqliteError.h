#pragma once

#include <stdexcept>
#include <string>

namespace tavlo::data {

// A failure reported by SQLite, with its result codes and the statement or file it concerned.
class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, int extendedCode, const std::string& message)
        : std::runtime_error(message), code_(code), extendedCode_(extendedCode)
    {}
    int Code() const { return code_; }
    int ExtendedCode() const { return extendedCode_; }

private:
    int code_;
    int extendedCode_;
};

} // namespace tavlo::data
