/*
 * Reduces SQLite's code to its primary part and picks one of three messages, consulting errno
 * where the code alone is too broad. NotWritable reuses this choice by passing a fixed read-only
 * code.
 */
#include "core/data/DatabaseFault.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

namespace tavlo::data {

namespace {

// A used-up quota or a file size limit counts as full too, even if the disk has room.
bool IsDiskFull(int systemError)
{
    return systemError == ENOSPC || systemError == EFBIG || systemError == EDQUOT;
}

bool IsNotPermitted(int systemError)
{
    return systemError == EACCES || systemError == EPERM || systemError == EROFS;
}

std::string Where(const std::filesystem::path& database)
{
    return database.empty() ? std::string("the database") : "the database at " + database.string();
}

} // namespace

std::optional<std::string> DatabaseFault::Explain(int code, int systemError,
                                                  const std::filesystem::path& database,
                                                  const std::string& detail)
{
    // Extended codes keep the primary code in the low byte: SQLITE_IOERR_WRITE is 778, and 778 &
    // 0xFF gives 10, SQLITE_IOERR.
    const int primary = code & 0xFF;
    const std::string reason = " (" + detail + ")";
    if (primary == SQLITE_FULL || (primary == SQLITE_IOERR && IsDiskFull(systemError)))
        return "the disk holding " + Where(database) + " is full" + reason +
               ": free some space and try again";
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        return Where(database) + " is damaged" + reason + ": move it away to start afresh";
    // The first two codes suffice alone; the others need a permission errno, so SQLITE_CANTOPEN
    // with ENOENT yields nothing.
    if (primary == SQLITE_READONLY || primary == SQLITE_PERM ||
        ((primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) && IsNotPermitted(systemError)))
        return Where(database) + " cannot be written" + reason +
               ": give your user write access to it and to its folder, or move it away to start "
               "afresh";
    return std::nullopt;
}

std::string DatabaseFault::NotWritable(const std::filesystem::path& database, int systemError)
{
    return Explain(SQLITE_READONLY, systemError, database, std::strerror(systemError))
        .value_or(Where(database) + " cannot be opened: " + std::strerror(systemError));
}

} // namespace tavlo::data
