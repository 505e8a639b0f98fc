#pragma once

#include "core/data/DatabaseProvider.h"
#include "core/data/Entities.h"
#include "core/data/ItemPositions.h"
#include "core/data/KeptKeys.h"
#include "core/data/Mapper.h"
#include "core/data/PlaylistContentOverwrite.h"
#include "core/models/ChannelModel.h"
#include "core/models/ServiceRecords.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"

#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace tavlo::data {

// One group of a playlist with its items, as the store takes them.
struct PlaylistContentGroup {
    models::ServiceRecordM Group;
    std::vector<models::ChannelModel> Items;
};

// A playlist's new content written beside the stored one while it is read, and swapped in at the
// end. Each part goes to a temporary table of the connection in a short transaction of its own,
// so the rest of the application keeps writing while a slow download goes on; the swap is one
// transaction that puts the staged rows in place: moved in whole for a first import, written
// over the stored rows for a reload (see PlaylistContentOverwrite). Until the swap nothing
// anybody reads has changed: a failure, a cancellation or a killed process leaves the stored
// playlist as it was.
//
// The items are stored group by group (the groups in the order they came, each group's items in
// the order they came). Each staged row's key says where it goes in that order (the staging's
// number, its group's place, its place in the group), so the swap reads the staged rows in
// the stored order without sorting them, a group at a time, however the groups came
// interleaved. New items take the keys of old items with the same stream address, and new
// groups those of old groups with the same title (see KeptKeys; the n-th occurrence in the
// stored order), read once when the staging begins, so that a screen that reads a group by its
// key finds it again after a reload; the marks are carried over at the swap from the old items
// as they are then. Made by
// PlaylistContentService::BeginStagingAsync. One caller at a time.
class PlaylistContentStaging {
public:
    using Positions = ItemPositions;

    PlaylistContentStaging(std::shared_ptr<DatabaseProvider> provider,
                           std::shared_ptr<Mapper> mapper, base::Guid playlist, KeptKeys keys,
                           KeptKeys groupKeys, Positions positions);
    ~PlaylistContentStaging();
    PlaylistContentStaging(const PlaylistContentStaging&) = delete;
    PlaylistContentStaging& operator=(const PlaylistContentStaging&) = delete;

    // The temporary table every staging writes to, created when missing.
    static void CreateTable(Connection& connection);

    // Writes the next part of the content in one short transaction: each group's items in
    // order. A group may come back in later parts with more items; its record is written at the
    // swap, groups in the order they first came. Throws std::invalid_argument when a group or an
    // item has no key, std::length_error past 16,777,216 groups or 2,147,483,648 items in one
    // group, and the database's error when the write fails.
    async::Task<void> WriteAsync(std::vector<PlaylistContentGroup> part,
                                 async::CancellationToken token);

    // The swap, in one transaction: writes the playlist's record, marks every new item whose
    // stream address belonged to a marked old item, removes the old groups and items that are
    // gone (their memberships go with them) and puts the staged ones in place; a kept item (one
    // with an old item's key) stays in the user's lists that held it. On failure nothing
    // changed; the staged rows are removed either way. Throws SqliteError when two items share
    // a key or an item has another playlist's item's key. Answers the marks carried over.
    async::Task<std::size_t> CommitAsync(models::ServiceRecordK playlist,
                                         async::CancellationToken token);

    // How the swap writes a reload (new content of a playlist with stored content): over the
    // stored rows, updating the kept items in place (see PlaylistContentOverwrite), or by
    // deleting the stored rows and moving every staged one in, as a first import does.
    enum class Swap { Overwrite, ReplaceWhole };
    void SetSwapForTesting(Swap swap) { swap_ = swap; }

    // Removes the staged rows; the stored playlist stays as it was. Never throws.
    async::Task<void> AbandonAsync();

    std::size_t ItemCount() const { return itemCount_; }
    // The keys the playlist's items had when the staging began, in no particular order.
    std::vector<base::Guid> StoredKeys() const { return keys_.Keys(); }

private:
    std::vector<StagedChannelEntity> ToRows(std::vector<PlaylistContentGroup>& part);
    // The staged order (key) of a group's first item, and the staging's whole range of keys.
    std::int64_t GroupStart(std::size_t groupOrder) const;
    std::int64_t FirstKey() const;
    std::int64_t LastKey() const;
    // Hands the kept keys out again in the stored order (group by group), when the items came
    // in another order; one transaction of the staged rows only.
    void RekeyInStoredOrder(Connection& connection);
    // Deletes the playlist's stored groups and items (their memberships go with them) and moves
    // the staged ones in.
    void ReplaceWhole(Connection& connection, const std::string& moveItems,
                      std::span<const PlaylistContentOverwrite::Group> groups) const;

    std::shared_ptr<DatabaseProvider> provider_;
    std::shared_ptr<Mapper> mapper_;
    base::Guid playlist_;
    // The staging's number among those alive in the process: the first part of its rows' keys.
    std::int64_t number_;
    KeptKeys keys_;
    // The stored groups' keys by title.
    KeptKeys groupKeys_;
    Positions positions_;
    Swap swap_ = Swap::Overwrite;
    // The groups' records in the order they first came (with their kept keys), and their places
    // in that order by the keys they came with.
    std::vector<StoredRecordE> groups_;
    std::unordered_map<base::Guid, std::size_t> groupOrder_;
    // The items staged so far in each group, by the group's place.
    std::vector<std::int64_t> groupItems_;
    std::size_t itemCount_ = 0;
    // The largest group order an item came with so far, and whether an item came after one of a
    // later group (then the keys were handed out in another order than the stored one).
    std::int64_t lastGroupOrder_ = 0;
    bool interleaved_ = false;
    bool cleared_ = false;
    bool finished_ = false;
    bool abandoned_ = false;
};

} // namespace tavlo::data
