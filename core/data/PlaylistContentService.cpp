#include "core/data/PlaylistContentService.h"

#include "core/data/DataService.h"
#include "core/data/SqlNames.h"
#include "core/data/SqliteError.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>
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

void RequireKeys(const std::vector<models::ServiceRecordM>& groups,
                 const std::vector<models::ChannelModel>& items)
{
    for (const auto& group : groups)
        if (!group.Id)
            throw std::invalid_argument("playlist content: group \"" + group.Text1.value_or("") +
                                        "\" has no key");
    for (const auto& item : items)
        if (!item.Id)
            throw std::invalid_argument("playlist content: item \"" + item.Text2.value_or("") +
                                        "\" has no key");
}

// The rows of a playlist's content, ready to write.
struct ContentRows {
    std::vector<StoredRecordE> Groups;
    std::vector<ChannelEntity> Items;
    std::vector<StoredRecordG> Memberships;

    void AddMembership(const ChannelEntity& item, const base::Guid& group)
    {
        StoredRecordG row;
        row.ItemId = item.Id.ToString();
        row.OwnerId = group.ToString();
        Memberships.push_back(std::move(row));
    }

    // Groups, items, memberships: each membership's group and item exist when it is written.
    template <typename Run> void Write(Connection& connection, Run&& run) const
    {
        run(Groups, [&connection](const StoredRecordE& row) { connection.Upsert(row); });
        run(Items, [&connection](const ChannelEntity& row) { connection.Upsert(row); });
        run(Memberships, [&connection](const StoredRecordG& row) { connection.Insert(row); });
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

bool PlaylistContentService::IsDiskFull(const std::exception& error)
{
    const auto* sqlite = dynamic_cast<const SqliteError*>(&error);
    return sqlite &&
           (sqlite->Code() == SQLITE_FULL || sqlite->ExtendedCode() == SQLITE_IOERR_WRITE);
}

async::Task<void> PlaylistContentService::SaveContentAsync(
    std::vector<models::ServiceRecordM> groups, std::vector<models::ChannelModel> items,
    std::vector<base::Guid> itemGroups, async::CancellationToken token)
{
    if (items.size() != itemGroups.size())
        throw std::invalid_argument("playlist content: " + std::to_string(items.size()) +
                                    " items but " + std::to_string(itemGroups.size()) +
                                    " group keys");
    RequireKeys(groups, items);
    ContentRows rows;
    rows.Groups = mapper_->MapList<StoredRecordE>(groups);
    rows.Items.reserve(items.size());
    AppendReleasingModels(*mapper_, items, rows.Items);
    rows.Memberships.reserve(rows.Items.size());
    for (std::size_t i = 0; i < rows.Items.size(); ++i)
        rows.AddMembership(rows.Items[i], itemGroups[i]);
    auto work = [&rows, token](Connection& connection) {
        rows.Write(connection, [&connection, &token](auto& list, auto write) {
            for (std::size_t start = 0; start < list.size(); start += kWriteBatchSize) {
                async::ThrowIfCancellationRequested(token);
                const auto end = std::min(list.size(), start + kWriteBatchSize);
                connection.RunInTransaction([&] {
                    for (auto i = start; i < end; ++i)
                        write(list[i]);
                });
            }
        });
    };
    co_await provider_->ExecuteAsync(std::move(work));
    if (Changed.SubscriberCount() > 0)
        Changed.Raise(this);
}

async::Task<std::size_t>
PlaylistContentService::ReplaceContentAsync(models::ServiceRecordK playlist,
                                            std::vector<PlaylistContentGroup> groups,
                                            async::CancellationToken token)
{
    if (!playlist.Id)
        throw std::invalid_argument("playlist content: the playlist \"" +
                                    playlist.Text1.value_or("") + "\" has no key");
    ContentRows rows;
    for (auto& group : groups) {
        RequireKeys({group.Group}, group.Items);
        rows.Groups.push_back(mapper_->Map<StoredRecordE>(group.Group));
        const auto first = rows.Items.size();
        AppendReleasingModels(*mapper_, group.Items, rows.Items);
        for (auto i = first; i < rows.Items.size(); ++i)
            rows.AddMembership(rows.Items[i], *group.Group.Id);
        group.Items = {};
    }
    const auto record = mapper_->Map<StoredRecordD>(playlist);
    const std::string key = playlist.Id->ToString();
    std::size_t carried = 0;
    auto work = [&rows, &record, &key, &carried, token](Connection& connection) {
        try {
            connection.RunInTransaction([&] {
                std::unordered_set<std::string> marked;
                for (const auto& row :
                     connection.Query<ChannelEntity>(std::string("SELECT Text3 FROM ") + kChannels +
                                                         " WHERE OwnerKey = ? AND Flag <> 0",
                                                     {ToSqlValue(key)}))
                    if (row.Text3)
                        marked.insert(*row.Text3);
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
                rows.Write(connection, [&token](auto& list, auto write) {
                    for (std::size_t i = 0; i < list.size(); ++i) {
                        if (i % kWriteBatchSize == 0)
                            async::ThrowIfCancellationRequested(token);
                        write(list[i]);
                    }
                });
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

async::Task<void> PlaylistContentService::RemoveContentAsync(base::Guid playlist,
                                                             async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    const std::string key = playlist.ToString();
    auto work = [key](Connection& connection) {
        connection.RunInTransaction([&] {
            connection.Execute(std::string("DELETE FROM ") + kChannels + " WHERE OwnerKey = ?",
                               {ToSqlValue(key)});
            connection.Execute(std::string("DELETE FROM ") + kOwners + " WHERE " + kOwnerId +
                                   " = ?",
                               {ToSqlValue(key)});
        });
    };
    co_await provider_->ExecuteAsync(std::move(work));
    if (Changed.SubscriberCount() > 0)
        Changed.Raise(this);
}

} // namespace tavlo::data
