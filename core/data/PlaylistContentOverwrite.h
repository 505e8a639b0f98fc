#pragma once

#include "core/data/Entities.h"
#include "core/data/ItemPositions.h"
#include "core/data/SqlValue.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavlo::data {

class Connection;

// Writes a playlist's staged content over its stored content, inside the swap's transaction,
// instead of deleting every stored row and moving every staged one in (which rewrites every
// index and membership of a playlist that hardly changed). A stored item that a staged item
// has the key of (see KeptKeys) is updated where it is and keeps its rowid, its search-index
// entry (unless renamed) and its memberships; the stored items that no staged item has the key
// of are deleted, their memberships with them; the other staged items are added.
//
// What is stored in the end is what deleting and moving in stores, and the playlist's rows read
// in the same order: the groups are moved to new rowids in the order they came, as they would be
// written, and so are the items of equal given positions whose kept rowids would read them in
// another order than they came. Two differences: a kept item stays in the lists outside its
// playlist's groups that held it (favourites, the user's lists), where a deletion took it out;
// and where a read orders rows of equal positions of different playlists by rowid (a search
// for a rare text), a kept row keeps its place among other playlists' rows instead of going
// after all of them.
class PlaylistContentOverwrite {
public:
    // One staged group: its record, its items' range of staged keys and the arguments of the
    // statement that moves them (see the constructor).
    struct Group {
        const StoredRecordE* Record = nullptr;
        std::int64_t First = 0;
        std::int64_t Count = 0;
        SqlArgs MoveArgs;
    };
    // `moveItems` is the INSERT ... SELECT that moves a group's staged rows into Channels in
    // staged order, its first two arguments the group's range of staged keys and at most three
    // in all; `firstKey` and `lastKey` bound the staging's rows. Numbered group by group, an
    // item's position is its staged key less the statement's third argument (never equal to
    // another's); as given, it is the staged row's own (which may be).
    PlaylistContentOverwrite(Connection& connection, std::string playlistKey, std::string moveItems,
                             std::int64_t firstKey, std::int64_t lastKey, ItemPositions positions);

    // Writes the memberships of a group the playlist did not have: every one of its items.
    static void WriteMembershipsOfNewGroup(Connection& connection, const Group& group);

    // Writes the groups, in the order given, and their items. Throws SqliteError when two items
    // would share a key, or an item has the key of another playlist's item.
    void Write(std::span<const Group> groups);

private:
    // Answers, for each group, whether the playlist had it before.
    std::vector<bool> WriteGroups(std::span<const Group> groups);
    // Answers the rowids written, in order. Throws when fewer rows were written than staged, or
    // a row twice.
    std::vector<std::int64_t> WriteItems(std::span<const Group> groups);
    // Deletes the stored items (their rowids, in order) that were not written over; answers how
    // many the search index held.
    std::int64_t DeleteItemsGone(const std::vector<std::int64_t>& stored,
                                 const std::vector<std::int64_t>& written);
    // Moves the items of equal positions that would read out of staged order to new rowids;
    // answers how many the search index held.
    std::int64_t KeepTiesInStagedOrder();
    void WriteMemberships(std::span<const Group> groups, const std::vector<bool>& stored);

    Connection& connection_;
    std::string playlistKey_;
    std::string moveItems_;
    std::int64_t firstKey_;
    std::int64_t lastKey_;
    ItemPositions positions_;
};

} // namespace tavlo::data
