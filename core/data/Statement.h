#pragma once

#include "core/data/SqlValue.h"

#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace tavlo::data {

// One compiled SQL statement: compiled in the constructor, finalised in the destructor.
// Argument places are bound by position (1-based); columns are read by index or found by name.
// Not thread-safe: the connection hands a statement to one caller at a time.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Bind(int index, const SqlValue& value);
    // Binds without building a SqlValue. `BindText` does not copy: the text must stay unchanged
    // until the statement has run and been reset.
    void BindNull(int index);
    void BindInt64(int index, std::int64_t value);
    void BindDouble(int index, double value);
    void BindText(int index, std::string_view text);
    void BindCopiedText(int index, std::string_view text);
    // Binds every argument in order; throws when the count differs from the statement's places.
    void BindAll(const SqlArgs& args);
    // Advances to the next row; false when there is none.
    bool Step();
    // Runs to the end and answers the number of rows changed.
    int Execute();
    // Ready to run again, arguments cleared.
    void Reset();

    int ColumnCount() const;
    std::string_view ColumnName(int index) const;
    // -1 when the result has no column of that name.
    int ColumnIndex(std::string_view name) const;
    bool IsNull(int index) const;
    std::int64_t GetInt64(int index) const;
    double GetDouble(int index) const;
    std::string GetText(int index) const;
    // The column's text without a copy: valid until the next step, reset or read of that column.
    std::string_view GetTextView(int index) const;

    const std::string& Sql() const { return sql_; }

private:
    [[noreturn]] void Fail(int code, std::string_view what) const;
    void CheckBound(int code, int index) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    std::string sql_;
};

} // namespace tavlo::data
