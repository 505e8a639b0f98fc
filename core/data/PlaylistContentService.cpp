#include "core/data/PlaylistContentService.h"

#include "core/data/DataService.h"
#include "core/data/SqlNames.h"

#include <memory>
#include <stdexcept>

namespace tavlo::data {

namespace {

// Each model goes as soon as its row exists, so the two never both hold every text. The model is
// rebuilt in place: GCC 12 misreads an assigned empty temporary as uninitialised.
std::vector<ChannelEntity> MapReleasingModels(const Mapper& mapper,
                                              std::vector<models::ChannelModel> items)
{
    std::vector<ChannelEntity> rows;
    rows.reserve(items.size());
    for (auto& item : items) {
        rows.push_back(mapper.Map<ChannelEntity>(item));
        std::destroy_at(&item);
        std::construct_at(&item);
    }
    return rows;
}

} // namespace

using namespace names;

async::Task<void> PlaylistContentService::SaveContentAsync(
    std::vector<models::ServiceRecordM> groups, std::vector<models::ChannelModel> items,
    std::vector<base::Guid> itemGroups, async::CancellationToken token)
{
    if (items.size() != itemGroups.size())
        throw std::invalid_argument("playlist content: " + std::to_string(items.size()) +
                                    " items but " + std::to_string(itemGroups.size()) +
                                    " group keys");
    for (const auto& group : groups)
        if (!group.Id)
            throw std::invalid_argument("playlist content: group \"" + group.Text1.value_or("") +
                                        "\" has no key");
    for (const auto& item : items)
        if (!item.Id)
            throw std::invalid_argument("playlist content: item \"" + item.Text2.value_or("") +
                                        "\" has no key");
    auto groupRows = mapper_->MapList<StoredRecordE>(groups);
    auto itemRows = MapReleasingModels(*mapper_, std::move(items));
    std::vector<StoredRecordG> memberships;
    memberships.reserve(itemRows.size());
    for (std::size_t i = 0; i < itemRows.size(); ++i) {
        StoredRecordG row;
        row.ItemId = itemRows[i].Id.ToString();
        row.OwnerId = itemGroups[i].ToString();
        memberships.push_back(std::move(row));
    }
    auto work = [&groupRows, &itemRows, &memberships, token](Connection& connection) {
        auto inBatches = [&connection, &token](auto& rows, auto write) {
            for (std::size_t start = 0; start < rows.size(); start += kWriteBatchSize) {
                async::ThrowIfCancellationRequested(token);
                const auto end = std::min(rows.size(), start + kWriteBatchSize);
                connection.RunInTransaction([&] {
                    for (auto i = start; i < end; ++i)
                        write(rows[i]);
                });
            }
        };
        inBatches(groupRows, [&connection](const StoredRecordE& row) { connection.Upsert(row); });
        inBatches(itemRows, [&connection](const ChannelEntity& row) { connection.Upsert(row); });
        inBatches(memberships, [&connection](const StoredRecordG& row) { connection.Insert(row); });
    };
    co_await provider_->ExecuteAsync(std::move(work));
    if (Changed.SubscriberCount() > 0)
        Changed.Raise(this);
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
