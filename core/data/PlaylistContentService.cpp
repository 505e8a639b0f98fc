#include "core/data/PlaylistContentService.h"

#include "core/data/DataService.h"
#include "core/data/SqlNames.h"
#include "core/data/SqliteError.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

namespace tavlo::data {

namespace {

using namespace names;

// Each model goes as soon as its row exists, so the two never both hold every text. The model is
// rebuilt in place: GCC 12 misreads an assigned empty temporary as uninitialised.
void AppendReleasingModels(const Mapper& mapper, std::vector<models::ChannelModel>& items,
                           std::vector<ChannelEntity>& rows)
{
    for (auto& item : items) {
        rows.push_back(mapper.Map<ChannelEntity>(item));
        std::destroy_at(&item);
        std::construct_at(&item);
    }
}

void RequireKey(const std::optional<base::Guid>& key, const char* what,
                const std::optional<std::string>& name)
{
    if (!key)
        throw std::invalid_argument(std::string("playlist content: ") + what + " \"" +
                                    name.value_or("") + "\" has no key");
}

// The rows of a playlist's content, ready to write: groups, items, and the membership that puts
// each item in its group.
struct ContentRows {
    std::vector<StoredRecordE> Groups;
    std::vector<ChannelEntity> Items;
    std::vector<StoredRecordG> Memberships;

    ContentRows(const Mapper& mapper, std::vector<PlaylistContentGroup>& groups)
    {
        std::size_t count = 0;
        for (const auto& group : groups) {
            RequireKey(group.Group.Id, "group", group.Group.Text1);
            for (const auto& item : group.Items)
                RequireKey(item.Id, "item", item.Text2);
            count += group.Items.size();
        }
        Groups.reserve(groups.size());
        Items.reserve(count);
        Memberships.reserve(count);
        for (auto& group : groups) {
            Groups.push_back(mapper.Map<StoredRecordE>(group.Group));
            const auto groupKey = group.Group.Id->ToString();
            const auto first = Items.size();
            AppendReleasingModels(mapper, group.Items, Items);
            for (auto i = first; i < Items.size(); ++i) {
                StoredRecordG row;
                row.ItemId = Items[i].Id.ToString();
                row.OwnerId = groupKey;
                Memberships.push_back(std::move(row));
            }
            group.Items = {};
        }
    }

    // Gives each new item the key of the old item with the same stream address, the n-th
    // occurrence of an address in the playlist taking the key of its n-th old occurrence, so
    // that favourites, recents, links and downloads filed under the key stay attached. The old
    // rows come in position order, as the new items do.
    void KeepKeys(const std::vector<ChannelEntity>& oldRows)
    {
        std::unordered_map<std::string, std::vector<base::Guid>> oldKeys;
        for (const auto& row : oldRows)
            if (row.Text3)
                oldKeys[*row.Text3].push_back(row.Id);
        std::unordered_map<std::string, std::size_t> occurrences;
        for (std::size_t i = 0; i < Items.size(); ++i) {
            if (!Items[i].Text3)
                continue;
            const auto found = oldKeys.find(*Items[i].Text3);
            auto& occurrence = occurrences[*Items[i].Text3];
            if (found == oldKeys.end() || occurrence >= found->second.size())
                continue;
            Items[i].Id = found->second[occurrence++];
            Memberships[i].ItemId = Items[i].Id.ToString();
        }
    }

    // Groups, items, memberships: each membership's group and item exist when it is written.
    void Write(Connection& connection, const async::CancellationToken& token) const
    {
        auto each = [&token](const auto& rows, auto write) {
            for (std::size_t i = 0; i < rows.size(); ++i) {
                if (i % kWriteBatchSize == 0)
                    async::ThrowIfCancellationRequested(token);
                write(rows[i]);
            }
        };
        each(Groups, [&connection](const StoredRecordE& row) { connection.Upsert(row); });
        each(Items, [&connection](const ChannelEntity& row) { connection.Upsert(row); });
        each(Memberships, [&connection](const StoredRecordG& row) { connection.Insert(row); });
    }
};

// After a failed write the log may hold the frames of the rolled-back transaction; truncating
// it gives their space back (a full disk would otherwise stay full).
void TruncateLogQuietly(Connection& connection)
{
    try {
        connection.Execute("PRAGMA wal_checkpoint(TRUNCATE)");
    } catch (const std::exception&) {
        // The failure that led here is the one to report.
    }
}

} // namespace

async::Task<void> PlaylistContentService::SaveStateAsync(base::Guid playlist, std::int32_t state,
                                                         StateUpdate update)
{
    const auto now = mapper_->Now();
    const std::optional<base::DateTime> lastUpdate =
        update == StateUpdate::LastUpdate ? std::optional(now) : std::nullopt;
    co_await provider_->ExecuteAsync([&](Connection& connection) {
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

bool PlaylistContentService::IsDiskFull(const std::exception& error)
{
    const auto* sqlite = dynamic_cast<const SqliteError*>(&error);
    return sqlite &&
           (sqlite->Code() == SQLITE_FULL || sqlite->ExtendedCode() == SQLITE_IOERR_WRITE);
}

async::Task<std::size_t>
PlaylistContentService::ReplaceContentAsync(models::ServiceRecordK playlist,
                                            std::vector<PlaylistContentGroup> groups,
                                            async::CancellationToken token)
{
    RequireKey(playlist.Id, "the playlist", playlist.Text1);
    ContentRows rows(*mapper_, groups);
    const auto record = mapper_->Map<StoredRecordD>(playlist);
    const std::string key = playlist.Id->ToString();
    std::size_t carried = 0;
    auto work = [&rows, &record, &key, &carried, token](Connection& connection) {
        try {
            connection.RunInTransaction([&] {
                const auto oldRows = connection.Query<ChannelEntity>(
                    std::string("SELECT Id, Text3, Flag FROM ") + kChannels +
                        " WHERE OwnerKey = ? ORDER BY Position, rowid",
                    {ToSqlValue(key)});
                std::unordered_set<std::string> marked;
                for (const auto& row : oldRows)
                    if (row.Flag && row.Text3)
                        marked.insert(*row.Text3);
                rows.KeepKeys(oldRows);
                for (auto& row : rows.Items)
                    if (row.Text3 && marked.count(*row.Text3) > 0) {
                        row.Flag = true;
                        ++carried;
                    }
                connection.Upsert(record);
                connection.Execute(std::string("DELETE FROM ") + kChannels + " WHERE OwnerKey = ?",
                                   {ToSqlValue(key)});
                connection.Execute(std::string("DELETE FROM ") + kOwners + " WHERE " + kOwnerId +
                                       " = ?",
                                   {ToSqlValue(key)});
                rows.Write(connection, token);
            });
        } catch (...) {
            TruncateLogQuietly(connection);
            throw;
        }
    };
    co_await provider_->ExecuteAsync(std::move(work));
    if (Changed.SubscriberCount() > 0)
        Changed.Raise(this);
    co_return carried;
}

} // namespace tavlo::data
