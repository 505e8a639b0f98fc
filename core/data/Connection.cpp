#include "core/data/Connection.h"

#include "core/data/DatabaseFault.h"
#include "core/data/SqliteError.h"
#include "platform/base/OwnerOnlyFiles.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace tavlo::data {
namespace {

constexpr std::size_t kMaxCachedStatements = 256;

// SQLite creates a new file with the process's default mode; create it owner-only first, and
// narrow an existing file, and the write-ahead log and shared-memory files beside it, that were
// left wider. A file that is there but cannot be written is told apart from one that cannot be
// made, since the user mends them differently.
void CreateOwnerOnly(const std::filesystem::path& path)
{
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT)
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int error = errno;
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0)
            throw SqliteError(SQLITE_CANTOPEN, SQLITE_CANTOPEN,
                              DatabaseFault::NotWritable(path, error));
        throw SqliteError(SQLITE_CANTOPEN, SQLITE_CANTOPEN,
                          "cannot create the database " + path.string() + ": " +
                              std::strerror(error));
    }
    ::fchmod(fd, 0600);
    ::close(fd);
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        base::OwnerOnlyFiles::NarrowFile(path.string() + suffix);
}

} // namespace

Connection::Connection(std::filesystem::path path) : path_(std::move(path))
{}

std::shared_ptr<Connection> Connection::Open(const std::filesystem::path& path)
{
    // A folder made here is the database's own; one that exists is left as it is.
    std::error_code missing;
    if (path.has_parent_path() && !std::filesystem::is_directory(path.parent_path(), missing))
        base::OwnerOnlyFiles::CreateFolder(path.parent_path());
    CreateOwnerOnly(path);
    std::shared_ptr<Connection> connection(new Connection(path));
    // Every use of the handle is already serialized by the connection's own lock: SQLite's
    // lock on every call (each column read too) would only add cost.
    const int code =
        sqlite3_open_v2(path.c_str(), &connection->db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        const std::string message =
            connection->db_ ? sqlite3_errmsg(connection->db_) : sqlite3_errstr(code);
        const int systemError = connection->db_ ? sqlite3_system_errno(connection->db_) : 0;
        throw SqliteError(
            code, code,
            DatabaseFault::Explain(code, systemError, path, message)
                .value_or("cannot open the database " + path.string() + ": " + message));
    }
    sqlite3_extended_result_codes(connection->db_, 1);
    return connection;
}

Connection::~Connection()
{
    Close();
}

void Connection::Close()
{
    std::lock_guard lock(mutex_);
    cache_.clear();
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

Connection::Lease::Lease(CacheEntry* entry, std::unique_ptr<Statement> owned)
    : entry_(entry), owned_(std::move(owned))
{
    if (entry_)
        entry_->busy = true;
}

Connection::Lease::~Lease()
{
    (**this).Reset();
    if (entry_)
        entry_->busy = false;
}

Connection::Lease Connection::Take(std::string_view sql)
{
    if (!db_)
        throw SqliteError(SQLITE_MISUSE, SQLITE_MISUSE,
                          "database " + path_.string() + " is closed: \"" + std::string(sql) +
                              "\"");
    const auto found = cache_.find(sql);
    if (found != cache_.end()) {
        if (!found->second.busy)
            return Lease(&found->second, nullptr);
        return Lease(nullptr, std::make_unique<Statement>(db_, sql));
    }
    // Statements built with keys in their text differ on every call; keep the cache bounded.
    if (cache_.size() >= kMaxCachedStatements) {
        for (auto it = cache_.begin(); it != cache_.end();)
            it = it->second.busy ? std::next(it) : cache_.erase(it);
    }
    auto [entry, added] =
        cache_.emplace(std::string(sql), CacheEntry{std::make_unique<Statement>(db_, sql), false});
    return Lease(&entry->second, nullptr);
}

int Connection::Execute(std::string_view sql, const SqlArgs& args)
{
    std::lock_guard lock(mutex_);
    auto statement = Take(sql);
    statement->BindAll(args);
    return statement->Execute();
}

std::int64_t Connection::Scalar(std::string_view sql, const SqlArgs& args)
{
    std::int64_t value = 0;
    bool first = true;
    ForEachRow(sql, args, [&](const Statement& s) {
        if (first && s.ColumnCount() > 0)
            value = s.GetInt64(0);
        first = false;
    });
    return value;
}

void Connection::ForEachRow(std::string_view sql, const SqlArgs& args,
                            const std::function<void(const Statement&)>& onRow)
{
    std::lock_guard lock(mutex_);
    auto statement = Take(sql);
    statement->BindAll(args);
    while (statement->Step())
        onRow(*statement);
}

void Connection::RollbackQuietly()
{
    if (db_ && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool Connection::InTransaction() const
{
    return db_ && sqlite3_get_autocommit(db_) == 0;
}

void Connection::NoteInserts(const std::string& table, const std::string& afterInserts)
{
    if (afterInserts_.contains(table))
        return;
    // New rows take rowids above the largest one (the tables have no AUTOINCREMENT key).
    const auto last = Scalar("SELECT ifnull(max(rowid), 0) FROM " + table);
    afterInserts_.emplace(table, PendingAfterInserts{afterInserts, last});
}

void Connection::RunAfterInserts()
{
    auto pending = std::exchange(afterInserts_, {});
    for (const auto& [table, work] : pending)
        Execute(work.Statement, {work.LastRowidBefore});
}

std::size_t Connection::CachedStatementCount() const
{
    std::lock_guard lock(mutex_);
    return cache_.size();
}

} // namespace tavlo::data
