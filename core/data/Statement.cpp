/*
 * Runs one SQL statement through SQLite's C interface: bind the arguments, step through the rows,
 * read the current row's columns, reset before binding again. Each bind's result code passes
 * through CheckBound, and a failed compile, bind or step ends in Fail, which throws SqliteError.
 * The value getters report no errors and have a row to read only while the last Step answered
 * true.
 */
#include "core/data/Statement.h"

#include "core/data/DatabaseFault.h"
#include "core/data/SqliteError.h"

#include <sqlite3.h>

#include <utility>

namespace tavlo::data {

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db), sql_(sql)
{
    // The persistent flag tells SQLite that the statement will be kept and run many times. Only
    // the first statement in the text is compiled.
    const int code = sqlite3_prepare_v3(db_, sql_.data(), static_cast<int>(sql_.size()),
                                        SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    if (code != SQLITE_OK) {
        // The destructor does not run when a constructor throws, so the handle is released here.
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        Fail(code, "cannot compile");
    }
}

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)), sql_(std::move(other.sql_))
{}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        // Without the self-check, assigning a statement to itself would finalise the handle it
        // goes on using.
        sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = std::exchange(other.stmt_, nullptr);
        sql_ = std::move(other.sql_);
    }
    return *this;
}

namespace {

// The system's reason behind an I/O failure. SQLite keeps it per file, and the file that failed
// may be the write-ahead log as well as the database itself.
int SystemError(sqlite3* db)
{
    if (!db)
        return 0;
    if (const int error = sqlite3_system_errno(db))
        return error;
    int error = 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &error);
    sqlite3_file* journal = nullptr;
    // The journal's file object can exist without being open; its pMethods is then null.
    if (error == 0 &&
        sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &journal) == SQLITE_OK &&
        journal && journal->pMethods)
        journal->pMethods->xFileControl(journal, SQLITE_FCNTL_LAST_ERRNO, &error);
    return error;
}

} // namespace

void Statement::Fail(int code, std::string_view what) const
{
    // The code and the text are copied before SystemError calls SQLite again, since later calls
    // may overwrite them.
    const int extended = db_ ? sqlite3_extended_errcode(db_) : code;
    const std::string detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    // A full disk or a damaged file is for the user to mend: say so, not which statement failed.
    const char* file = db_ ? sqlite3_db_filename(db_, "main") : nullptr;
    // The low byte of an extended code is the primary one: 266 & 0xFF gives 10.
    if (auto explained =
            DatabaseFault::Explain(extended, SystemError(db_), file ? file : "", detail))
        throw SqliteError(code & 0xFF, extended, *explained);
    std::string message(what);
    message += " \"";
    message += sql_;
    message += "\": ";
    message += detail;
    throw SqliteError(code & 0xFF, extended, message);
}

void Statement::Bind(int index, const SqlValue& value)
{
    // Text is bound as a copy because the value may be gone before the statement runs.
    if (std::holds_alternative<std::nullptr_t>(value))
        BindNull(index);
    else if (const auto* integer = std::get_if<std::int64_t>(&value))
        BindInt64(index, *integer);
    else if (const auto* real = std::get_if<double>(&value))
        BindDouble(index, *real);
    else
        BindCopiedText(index, std::get<std::string>(value));
}

void Statement::CheckBound(int code, int index) const
{
    if (code != SQLITE_OK)
        Fail(code, "cannot bind argument " + std::to_string(index) + " of");
}

void Statement::BindNull(int index)
{
    CheckBound(sqlite3_bind_null(stmt_, index), index);
}

void Statement::BindInt64(int index, std::int64_t value)
{
    CheckBound(sqlite3_bind_int64(stmt_, index, value), index);
}

void Statement::BindDouble(int index, double value)
{
    CheckBound(sqlite3_bind_double(stmt_, index, value), index);
}

void Statement::BindText(int index, std::string_view text)
{
    CheckBound(
        sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8),
        index);
}

void Statement::BindCopiedText(int index, std::string_view text)
{
    CheckBound(
        sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8),
        index);
}

void Statement::BindAll(const SqlArgs& args)
{
    // SQLite treats unbound places as NULL, so a missing argument would otherwise go unnoticed.
    const int places = sqlite3_bind_parameter_count(stmt_);
    if (places != static_cast<int>(args.size()))
        throw SqliteError(SQLITE_RANGE, SQLITE_RANGE,
                          "statement \"" + sql_ + "\" has " + std::to_string(places) +
                              " argument places, " + std::to_string(args.size()) + " given");
    for (std::size_t i = 0; i < args.size(); ++i)
        Bind(static_cast<int>(i + 1), args[i]);
}

bool Statement::Step()
{
    const int code = sqlite3_step(stmt_);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    Fail(code, "cannot run");
}

int Statement::Execute()
{
    while (Step()) {
    }
    // SQLite counts only INSERT, UPDATE and DELETE; after another kind of statement this is still
    // the count of an earlier one.
    return sqlite3_changes(db_);
}

void Statement::Reset()
{
    // The ignored result only repeats the last step's error, which Step has already thrown.
    // Resetting keeps the arguments, so they are cleared separately, which also drops the pointers
    // given to BindText.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int Statement::ColumnCount() const
{
    return sqlite3_column_count(stmt_);
}

std::string_view Statement::ColumnName(int index) const
{
    const char* name = sqlite3_column_name(stmt_, index);
    return name ? std::string_view(name) : std::string_view();
}

int Statement::ColumnIndex(std::string_view name) const
{
    const int count = ColumnCount();
    // Letter case counts; of several columns with the same name, the first is found.
    for (int i = 0; i < count; ++i)
        if (ColumnName(i) == name)
            return i;
    return -1;
}

bool Statement::IsNull(int index) const
{
    return sqlite3_column_type(stmt_, index) == SQLITE_NULL;
}

std::int64_t Statement::GetInt64(int index) const
{
    // NULL reads as 0; IsNull tells the two apart.
    return sqlite3_column_int64(stmt_, index);
}

double Statement::GetDouble(int index) const
{
    return sqlite3_column_double(stmt_, index);
}

std::string Statement::GetText(int index) const
{
    return std::string(GetTextView(index));
}

std::string_view Statement::GetTextView(int index) const
{
    // The text is fetched before its size, because fetching may convert the value to UTF-8 and
    // change its byte count. NULL gives an empty view.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
    const int size = sqlite3_column_bytes(stmt_, index);
    return text ? std::string_view(text, static_cast<std::size_t>(size)) : std::string_view();
}

} // namespace tavlo::data
