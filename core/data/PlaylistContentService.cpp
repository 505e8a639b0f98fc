/*
 * Keeps a playlist's load state, deletes a playlist with everything stored under it, and replaces
 * its content through a staging area. A replacement first collects the keys of the stored groups
 * and items, so that the staging can reuse them, then writes the new content to the staging and
 * finally commits it over the old. The database work here runs in callbacks handed to the
 * provider, which supplies the connection. Changed is raised after a deletion or a committed swap,
 * never after a state write, and only once the awaited work has succeeded.
 */
#include "core/data/PlaylistContentService.h"

#include "core/data/DataService.h"
#include "core/data/LogTruncation.h"
#include "core/data/SqlNames.h"
#include "core/data/SqliteError.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace tavlo::data {

using namespace names;

// Inserts or updates the playlist's state row in one statement. The update time is written on each
// call, the last-update time only when the caller asks for it.
async::Task<void> PlaylistContentService::SaveStateAsync(base::Guid playlist, std::int32_t state,
                                                         StateUpdate update)
{
    const auto now = mapper_->Now();
    // Null here means "leave it as it was": the COALESCE in the upsert falls back to the stored
    // LastUpdate, and a first insert stores null.
    const std::optional<base::DateTime> lastUpdate =
        update == StateUpdate::LastUpdate ? std::optional(now) : std::nullopt;
    co_await provider_->ExecuteAsync([&](Connection& connection) {
        // The SELECT yields no row when the playlist's record is absent, so a state saved after
        // the playlist was deleted does not bring back an orphan row. The key is therefore bound
        // twice, first as the new Id and last for the existence test.
        connection.Execute(
            std::string("INSERT INTO PlaylistStates (Id, State, UpdatedAt, LastUpdate) SELECT ?, "
                        "?, ?, ? WHERE EXISTS (SELECT 1 FROM ") +
                StoredRecordD::Table().Name +
                " WHERE Id = ?) ON CONFLICT (Id) DO UPDATE SET State = excluded.State, "
                "UpdatedAt = excluded.UpdatedAt, LastUpdate = COALESCE(excluded.LastUpdate, "
                "LastUpdate)",
            {ToSqlValue(playlist), ToSqlValue(state), ToSqlValue(now), ToSqlValue(lastUpdate),
             ToSqlValue(playlist)});
    });
}

async::Task<void> PlaylistContentService::DeletePlaylistAsync(base::Guid playlist)
{
    const std::string key = playlist.ToString();
    co_await provider_->ExecuteAsync([&key](Connection& connection) {
        try {
            // One transaction covers the items, groups, state and record, so a failure partway
            // does not leave a playlist with half its content.
            connection.RunInTransaction([&] {
                // Memberships go with their items and groups (their keys cascade).
                connection.Execute(std::string("DELETE FROM ") + kChannels + " WHERE OwnerKey = ?",
                                   {ToSqlValue(key)});
                connection.Execute(std::string("DELETE FROM ") + kOwners + " WHERE " + kOwnerId +
                                       " = ?",
                                   {ToSqlValue(key)});
                connection.Execute("DELETE FROM PlaylistStates WHERE Id = ?", {ToSqlValue(key)});
                connection.Execute(std::string("DELETE FROM ") + StoredRecordD::Table().Name +
                                       " WHERE Id = ?",
                                   {ToSqlValue(key)});
            });
        } catch (...) {
            // Runs after the transaction has been left by the exception; the original error is
            // then rethrown to the caller.
            TruncateLogQuietly(connection);
            throw;
        }
    });
    if (Changed.SubscriberCount() > 0)
        Changed.Raise(this);
}

async::Task<std::optional<PlaylistStateEntity>>
PlaylistContentService::GetStateAsync(base::Guid playlist)
{
    std::optional<PlaylistStateEntity> stored;
    co_await provider_->ExecuteAsync([&](Connection& connection) {
        stored = connection.QueryFirst<PlaylistStateEntity>(
            "SELECT * FROM PlaylistStates WHERE Id = ?", {ToSqlValue(playlist)});
    });
    co_return stored;
}

// The full-disk code is matched as a primary code, but the failed write only as an extended one,
// because its primary code, SQLITE_IOERR, also covers failed reads and other I/O errors. An
// exception that is not a SqliteError answers false.
bool PlaylistContentService::IsDiskFull(const std::exception& error)
{
    const auto* sqlite = dynamic_cast<const SqliteError*>(&error);
    return sqlite &&
           (sqlite->Code() == SQLITE_FULL || sqlite->ExtendedCode() == SQLITE_IOERR_WRITE);
}

async::Task<std::shared_ptr<PlaylistContentStaging>>
PlaylistContentService::BeginStagingAsync(base::Guid playlist,
                                          PlaylistContentStaging::Positions positions)
{
    KeptKeys keys;
    KeptKeys groupKeys;
    co_await provider_->ExecuteAsync([&](Connection& connection) {
        // The groups in their stored order: rowids follow the order they came in.
        connection.ForEachRow(std::string("SELECT ") + kKey + ", " + kText1 + " FROM " + kOwners +
                                  " WHERE " + kOwnerId + " = ? AND " + kText1 +
                                  " IS NOT NULL ORDER BY rowid",
                              {ToSqlValue(playlist)}, [&](const Statement& row) {
                                  groupKeys.Add(row.GetText(1), base::Guid::Parse(row.GetText(0)));
                              });
        // Items are read by position, with rowid settling equal positions, so keys that share a
        // text are added in the playlist's reading order. Rows without the text are left out and
        // offer no key to keep.
        connection.ForEachRow(std::string("SELECT ") + kKey + ", " + kText3 + " FROM " + kChannels +
                                  " WHERE " + kOwnerKey + " = ? AND " + kText3 +
                                  " IS NOT NULL ORDER BY " + kPosition + ", rowid",
                              {ToSqlValue(playlist)}, [&](const Statement& row) {
                                  keys.Add(row.GetText(1), base::Guid::Parse(row.GetText(0)));
                              });
    });
    // Both key sets are sealed after their last Add and before they move into the staging.
    keys.Seal();
    groupKeys.Seal();
    co_return std::make_shared<PlaylistContentStaging>(
        provider_, mapper_, playlist, std::move(keys), std::move(groupKeys), positions);
}

async::Task<std::size_t>
PlaylistContentService::ReplaceContentAsync(models::ServiceRecordK playlist,
                                            std::vector<PlaylistContentGroup> groups,
                                            async::CancellationToken token)
{
    // Checked before anything is staged, since the key is dereferenced next and a refusal here
    // leaves nothing to abandon.
    if (!playlist.Id)
        throw std::invalid_argument("playlist content: the playlist \"" +
                                    playlist.Text1.value_or("") + "\" has no key");
    auto staging = co_await BeginStagingAsync(*playlist.Id);
    std::exception_ptr failure;
    std::size_t carried = 0;
    try {
        co_await staging->WriteAsync(std::move(groups), token);
        carried = co_await SwapInAsync(*staging, std::move(playlist), token);
    } catch (...) {
        // C++ does not allow co_await inside a handler, so the exception is held here and the
        // staging abandoned after the block.
        failure = std::current_exception();
    }
    if (failure) {
        co_await staging->AbandonAsync();
        std::rethrow_exception(failure);
    }
    co_return carried;
}

// Commits the staging and then tells subscribers, so they read the new content; a commit that
// throws raises no event.
async::Task<std::size_t> PlaylistContentService::SwapInAsync(PlaylistContentStaging& staging,
                                                             models::ServiceRecordK playlist,
                                                             async::CancellationToken token)
{
    const auto carried = co_await staging.CommitAsync(std::move(playlist), token);
    if (Changed.SubscriberCount() > 0)
        Changed.Raise(this);
    co_return carried;
}

} // namespace tavlo::data
