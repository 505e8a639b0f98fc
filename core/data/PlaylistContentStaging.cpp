/*
 * Stages a playlist's new content in a temporary table and swaps it in with one transaction.
 * WriteAsync turns each part into rows through ToRows, which remembers the groups in memory and
 * gives each row a key that encodes its final place; CommitAsync then moves those key ranges group
 * by group. The kept keys, group places and item counts gathered while writing feed the swap, so
 * the writes come first and one commit or abandonment ends them. A failed commit removes the
 * staged rows itself before it rethrows. finished_ closes the staging to writes and commits, and
 * abandoned_ says that its rows need no further removal.
 */
#include "core/data/PlaylistContentStaging.h"

#include "core/data/EntrySearchIndex.h"
#include "core/data/LogTruncation.h"
#include "core/data/PlaylistContentOverwrite.h"
#include "core/data/SqlNames.h"

#include <algorithm>
#include <bitset>
#include <mutex>
#include <stdexcept>

namespace tavlo::data {

namespace {

using namespace names;

void RequireKey(const std::optional<base::Guid>& key, const char* what,
                const std::optional<std::string>& name)
{
    // The name goes into the message so that the record can be recognised; a missing name shows as
    // empty quotes.
    if (!key)
        throw std::invalid_argument(std::string("playlist content: ") + what + " \"" +
                                    name.value_or("") + "\" has no key");
}

// The columns of Channels, as a list for the statement that moves the staged rows.
std::string ItemColumns(std::string_view position)
{
    // The INSERT list and the SELECT list both come from here, so their columns line up one to
    // one. Only the position column is replaced by the given expression, such as rowid - ?3.
    std::string list;
    for (const auto& column : ChannelEntity::Table().Columns) {
        if (!list.empty())
            list += ", ";
        list += column.Name == kPosition ? std::string(position) : column.Name;
    }
    return list;
}

// A staged row's key: the staging's number, then its group's place, then its place in the
// group. Two stagings alive at once never share a number, so their rows never share a key.
constexpr int kItemBits = 31;
constexpr int kGroupBits = 24;
constexpr int kStagingBits = 8;
// Staging 1, group 2, item 5 gives (1 << 55) + (2 << 31) + 5 = 36028801313931269. Ascending keys
// within a staging are therefore in group order first and item order second.
static_assert(kItemBits + kGroupBits + kStagingBits == 63, "a key is a positive 64-bit rowid");
// Places run from 0 to one below these limits. A place equal to its limit would carry into the
// next field and land in the range of another staging or group.
constexpr std::int64_t kMostGroups = std::int64_t{1} << kGroupBits;
constexpr std::int64_t kMostItemsInAGroup = std::int64_t{1} << kItemBits;

// The numbers of the stagings alive in the process.
class StagingNumbers {
public:
    // Hands out the lowest free number and throws when all 256 are in use.
    static std::int64_t Take()
    {
        std::lock_guard lock(mutex_);
        for (std::size_t number = 0; number < used_.size(); ++number)
            if (!used_[number]) {
                used_[number] = true;
                return static_cast<std::int64_t>(number);
            }
        throw std::length_error("playlist content: too many stagings at once");
    }
    static void Give(std::int64_t number)
    {
        std::lock_guard lock(mutex_);
        used_[static_cast<std::size_t>(number)] = false;
    }
    // The asking staging is counted too, so a count of 1 means there is no other.
    static bool OnlyOneAlive()
    {
        std::lock_guard lock(mutex_);
        return used_.count() == 1;
    }

private:
    // Stagings may begin and end on different threads, so each access to used_ holds this lock.
    static inline std::mutex mutex_;
    static inline std::bitset<std::size_t{1} << kStagingBits> used_;
};

} // namespace

// The number is taken here and held until destruction, so a finished staging that is still
// referenced keeps occupying one of the 256.
PlaylistContentStaging::PlaylistContentStaging(std::shared_ptr<DatabaseProvider> provider,
                                               std::shared_ptr<Mapper> mapper, base::Guid playlist,
                                               KeptKeys keys, KeptKeys groupKeys,
                                               Positions positions)
    : provider_(std::move(provider)), mapper_(std::move(mapper)), playlist_(playlist),
      number_(StagingNumbers::Take()), keys_(std::move(keys)), groupKeys_(std::move(groupKeys)),
      positions_(positions)
{}

PlaylistContentStaging::~PlaylistContentStaging()
{
    // Rows an abandonment could not remove go when the next staging of this number begins.
    StagingNumbers::Give(number_);
}

// For number 0, group 0 starts at 0 and group 1 at 2147483648, which leaves each group 2^31 keys
// of its own.
std::int64_t PlaylistContentStaging::GroupStart(std::size_t groupOrder) const
{
    return FirstKey() + (static_cast<std::int64_t>(groupOrder) << kItemBits);
}

std::int64_t PlaylistContentStaging::FirstKey() const
{
    return number_ << (kItemBits + kGroupBits);
}

// Sets the 55 lower bits: number 0 ends at 36028797018963967 and number 1 starts at the very next
// key, so the ranges touch without overlapping.
std::int64_t PlaylistContentStaging::LastKey() const
{
    return FirstKey() + ((std::int64_t{1} << (kItemBits + kGroupBits)) - 1);
}

void PlaylistContentStaging::CreateTable(Connection& connection)
{
    connection.CreateTable<StagedChannelEntity>();
}

// Checks the keys of the whole part before it changes a member, so a part refused for a missing
// key leaves the group places and counts as they were. After that it consumes the part: items are
// moved out, and kept keys are taken in the order the items arrive.
std::vector<StagedChannelEntity>
PlaylistContentStaging::ToRows(std::vector<PlaylistContentGroup>& part)
{
    std::size_t count = 0;
    for (const auto& group : part) {
        RequireKey(group.Group.Id, "group", group.Group.Text1);
        for (const auto& item : group.Items)
            RequireKey(item.Id, "item", item.Text2);
        count += group.Items.size();
    }
    std::vector<StagedChannelEntity> rows;
    rows.reserve(count);
    for (auto& group : part) {
        const auto groupKey = *group.Group.Id;
        // A known group keeps the place it first got and a new one takes the next. Groups arriving
        // as A, B, A get the places 0, 1, 0.
        const auto [place, added] = groupOrder_.try_emplace(groupKey, groups_.size());
        if (added) {
            if (static_cast<std::int64_t>(groups_.size()) >= kMostGroups) {
                // Undoes the entry just added, which would point past the end of groups_.
                groupOrder_.erase(place);
                throw std::length_error("playlist content: more groups than can be stored");
            }
            groups_.push_back(mapper_->Map<StoredRecordE>(group.Group));
            // Only the record to be stored gets the old key. groupOrder_ stays keyed by the key
            // the group came with, so a later part with that key still finds its place.
            if (groups_.back().Text1)
                if (auto kept = groupKeys_.Take(*groups_.back().Text1))
                    groups_.back().Id = *kept;
            groupItems_.push_back(0);
        }
        const auto groupOrder = static_cast<std::int64_t>(place->second);
        auto& itemsSoFar = groupItems_[place->second];
        // Tested for the group's whole batch before a row of it is made. A full group ends at
        // place 2147483647, the last key before the next group's range.
        if (itemsSoFar + static_cast<std::int64_t>(group.Items.size()) > kMostItemsInAGroup)
            throw std::length_error("playlist content: more items in a group than can be stored");
        if (!group.Items.empty()) {
            // Compared with the largest place so far: items for places 0, 1, 0 set the flag at the
            // third step, because 0 < 1. Groups without items are left out, as they take no item
            // keys.
            interleaved_ = interleaved_ || groupOrder < lastGroupOrder_;
            lastGroupOrder_ = std::max(lastGroupOrder_, groupOrder);
        }
        for (auto& item : group.Items) {
            StagedChannelEntity row;
            row.Item = mapper_->Map<ChannelEntity>(std::move(item));
            // An item without an address, or one for whose address no old key is handed out, keeps
            // the key it came with.
            if (row.Item.Text3)
                if (auto kept = keys_.Take(*row.Item.Text3))
                    row.Item.Id = *kept;
            // The count lives on between parts: after three staged items, the group's next part
            // starts at GroupStart + 3.
            row.StagedOrder = GroupStart(place->second) + itemsSoFar++;
            rows.push_back(std::move(row));
        }
        // Lets go of each group's items once they are converted, so the part and its rows are not
        // both held in full.
        group.Items = {};
    }
    return rows;
}

async::Task<void> PlaylistContentStaging::WriteAsync(std::vector<PlaylistContentGroup> part,
                                                     async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    if (finished_)
        throw std::logic_error("playlist content: the staging was already swapped or abandoned");
    const auto rows = ToRows(part);
    part = {};
    // A part of empty groups needs no database write. ToRows has already recorded the groups, and
    // the swap stores them.
    if (rows.empty())
        co_return;
    auto work = [&](Connection& connection) {
        CreateTable(connection);
        connection.RunInTransaction([&] {
            // Rows a staging of the same number left behind (its abandonment failed).
            if (!cleared_)
                connection.Execute("DELETE FROM " + StagedChannelEntity::Table().Name +
                                       " WHERE StagedOrder BETWEEN ? AND ?",
                                   {FirstKey(), LastKey()});
            connection.WriteRows(std::span<const StagedChannelEntity>(rows),
                                 Connection::RowWrite::Insert);
        });
    };
    co_await provider_->ExecuteAsync(std::move(work));
    // Set only after the write went through: when the first write fails, its clearing is rolled
    // back with it and the next write has to repeat it.
    cleared_ = true;
    // Counts rows that were really written; AbandonAsync relies on zero meaning that there is
    // nothing to delete.
    itemCount_ += rows.size();
}

// Suppose an address has the old keys K1 and K2, and its items arrive in group 1 first and group 0
// second. ToRows gave them K1 and K2 in that order, but group 0 is stored first, so here the two
// exchange keys.
void PlaylistContentStaging::RekeyInStoredOrder(Connection& connection)
{
    if (!interleaved_ || !keys_.Contended())
        return;
    // Makes the keys taken during the writes available again for the second round.
    keys_.Restart();
    auto oldKeys = keys_.Keys();
    // Sorted for the binary search that each row may need below.
    std::sort(oldKeys.begin(), oldKeys.end());
    const std::string staged = StagedChannelEntity::Table().Name;
    // Gathered during the scan and applied after it, so the SELECT does not walk a table that is
    // being updated.
    std::vector<std::pair<std::int64_t, base::Guid>> changes;
    connection.ForEachRow("SELECT rowid, " + std::string(kKey) + ", " + kText3 + " FROM " + staged +
                              " WHERE rowid BETWEEN ? AND ? ORDER BY rowid",
                          {FirstKey(), LastKey()}, [&](const Statement& row) {
                              const auto current = base::Guid::Parse(row.GetText(1));
                              // With one old key K and two items of its address, the item in group
                              // 1 may have arrived first and taken K. In the stored order the item
                              // in group 0 takes K, so the other needs a new key or both would
                              // carry K.
                              std::optional<base::Guid> kept;
                              if (!row.IsNull(2))
                                  kept = keys_.Take(row.GetText(2));
                              // An item that took a key in the order it came and takes none now
                              // gets a new one.
                              if (kept && *kept != current)
                                  changes.emplace_back(row.GetInt64(0), *kept);
                              else if (!kept &&
                                       std::binary_search(oldKeys.begin(), oldKeys.end(), current))
                                  changes.emplace_back(row.GetInt64(0), mapper_->NewKey());
                          });
    connection.RunInTransaction([&] {
        for (const auto& [rowid, key] : changes)
            connection.Execute("UPDATE " + staged + " SET " + kKey + " = ? WHERE rowid = ?",
                               {ToSqlValue(key), rowid});
    });
}

// Runs inside CommitAsync's transaction. It also serves a first import, where the deletion of
// items finds none. The memberships are found through the owner rows, so those rows have to be
// deleted after them.
void PlaylistContentStaging::ReplaceWhole(
    Connection& connection, const std::string& moveItems,
    std::span<const PlaylistContentOverwrite::Group> groups) const
{
    const std::string playlistKey = playlist_.ToString();
    EntrySearchIndex::TakeOutOwner(connection, playlistKey);
    // The groups' memberships in one statement through their index, before the items'
    // deletion would look each up on its own (half its time).
    connection.Execute(std::string("DELETE FROM ") + kMemberships + " WHERE " + kOwnerId +
                           " IN (SELECT " + kKey + " FROM " + kOwners + " WHERE " + kOwnerId +
                           " = ?)",
                       {playlistKey});
    connection.Execute(std::string("DELETE FROM ") + kChannels + " WHERE " + kOwnerKey + " = ?",
                       {playlistKey});
    connection.Execute(std::string("DELETE FROM ") + kOwners + " WHERE " + kOwnerId + " = ?",
                       {playlistKey});
    // Groups, items, memberships: each membership's group and item exist when it is written.
    connection.WriteRows(std::span<const StoredRecordE>(groups_), Connection::RowWrite::Upsert);
    // An empty group keeps its record but has no rows to move.
    for (const auto& group : groups)
        if (group.Count > 0)
            connection.ExecuteInserts<ChannelEntity>(moveItems, group.MoveArgs);
    for (const auto& group : groups)
        PlaylistContentOverwrite::WriteMembershipsOfNewGroup(connection, group);
}

async::Task<std::size_t> PlaylistContentStaging::CommitAsync(models::ServiceRecordK playlist,
                                                             async::CancellationToken token)
{
    RequireKey(playlist.Id, "the playlist", playlist.Text1);
    if (*playlist.Id != playlist_)
        throw std::invalid_argument("playlist content: the staging belongs to another playlist");
    if (finished_)
        throw std::logic_error("playlist content: the staging was already swapped or abandoned");
    // Set after the argument checks, so a call with the wrong playlist leaves the staging usable.
    // From here on it is closed, even when the swap fails.
    finished_ = true;
    const auto record = mapper_->Map<StoredRecordD>(playlist);
    const std::string playlistKey = playlist_.ToString();
    const std::string staged = StagedChannelEntity::Table().Name;
    // A group's rows are a range of keys; its items' positions follow those of the groups
    // before it, or are the ones they came with.
    const std::string moveItems =
        std::string("INSERT INTO ") + kChannels + " (" + ItemColumns(kPosition) + ") SELECT " +
        ItemColumns(positions_ == Positions::AsGiven ? std::string(kPosition) : "rowid - ?3") +
        " FROM " + staged + " WHERE rowid BETWEEN ?1 AND ?2 ORDER BY rowid";
    std::vector<PlaylistContentOverwrite::Group> groups;
    std::int64_t position = 0;
    for (std::size_t group = 0; group < groups_.size(); ++group) {
        const auto first = GroupStart(group);
        // An empty group gives last = first - 1, a range that matches no row.
        const auto last = first + groupItems_[group] - 1;
        // With groups of 3 and 2 items, the second group's third argument is first - 3, so its
        // rows get the positions 3 and 4. AsGiven passes two arguments because its statement has
        // no ?3.
        groups.push_back({&groups_[group], first, groupItems_[group],
                          positions_ == Positions::AsGiven
                              ? SqlArgs{first, last}
                              : SqlArgs{first, last, first - position}});
        position += groupItems_[group];
    }
    // Receives the number of rows the marking UPDATE changed. That UPDATE has to run before the
    // old items are deleted or overwritten, because it reads their marks.
    std::size_t carried = 0;
    auto work = [&](Connection& connection) {
        // The table may not exist yet, for instance when only empty groups were written, and the
        // statements below name it in any case.
        CreateTable(connection);
        try {
            RekeyInStoredOrder(connection);
            connection.RunInTransaction([&] {
                // Checked before the first statement of the swap, so a cancellation seen here
                // leaves the stored content untouched.
                async::ThrowIfCancellationRequested(token);
                connection.Upsert(record);
                // The marks as they are now, not as they were when the reading began.
                carried = static_cast<std::size_t>(connection.Execute(
                    "UPDATE " + staged + " SET " + kFlag + " = 1 WHERE rowid BETWEEN ? AND ? AND " +
                        kText3 + " IN (SELECT " + kText3 + " FROM " + kChannels + " WHERE " +
                        kOwnerKey + " = ? AND " + kFlag + " = 1 AND " + kText3 + " IS NOT NULL)",
                    {FirstKey(), LastKey(), playlistKey}));
                // Without stored items there is nothing to update in place, so ReplaceWhole is
                // used whatever swap_ says.
                const bool stored =
                    connection.Scalar(std::string("SELECT EXISTS (SELECT 1 FROM ") + kChannels +
                                          " WHERE " + kOwnerKey + " = ?)",
                                      {playlistKey}) != 0;
                if (stored && swap_ == Swap::Overwrite)
                    PlaylistContentOverwrite(connection, playlistKey, moveItems, FirstKey(),
                                             LastKey(), positions_)
                        .Write(groups);
                else
                    ReplaceWhole(connection, moveItems, groups);
                // The staged table holds no other staging's rows when this one is the only one
                // alive (rows left behind by others are of no use either): emptied whole, which
                // frees its pages instead of deleting row by row.
                if (StagingNumbers::OnlyOneAlive())
                    connection.Execute("DELETE FROM " + staged);
                else
                    connection.Execute("DELETE FROM " + staged + " WHERE rowid BETWEEN ? AND ?",
                                       {FirstKey(), LastKey()});
            });
        } catch (...) {
            // Runs once the transaction has ended; the original error then goes on to the caller.
            TruncateLogQuietly(connection);
            throw;
        }
    };
    // A catch block cannot contain co_await, so the error is held here until the staged rows have
    // been removed.
    std::exception_ptr failure;
    try {
        co_await provider_->ExecuteAsync(std::move(work));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        co_await AbandonAsync();
        std::rethrow_exception(failure);
    }
    // The swap took the staged rows with it.
    abandoned_ = true;
    co_return carried;
}

async::Task<void> PlaylistContentStaging::AbandonAsync()
{
    finished_ = true;
    // Either no rows were staged, or the swap or an earlier call has dealt with them. This makes
    // repeated calls harmless.
    if (itemCount_ == 0 || abandoned_)
        co_return;
    abandoned_ = true;
    // The bounds are copied into the work, so it does not reach back into the staging.
    auto work = [first = FirstKey(), last = LastKey()](Connection& connection) {
        try {
            CreateTable(connection);
            connection.Execute("DELETE FROM " + StagedChannelEntity::Table().Name +
                                   " WHERE rowid BETWEEN ? AND ?",
                               {first, last});
        } catch (const std::exception&) {
            // The rows go with the connection at the latest; the failure that led here is the
            // one to report.
        }
    };
    try {
        co_await provider_->ExecuteAsync(std::move(work));
    } catch (const std::exception&) {
        // As above: a busy database keeps the rows until the connection closes.
    }
}

} // namespace tavlo::data
