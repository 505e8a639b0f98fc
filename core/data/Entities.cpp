/*
 * Describes each stored table once: its name, the columns tied to entity members, the key, the
 * indexes and any further constraints. Each Table() builds its description in a local static on
 * the first call and returns the same object afterwards, so the reference stays valid and
 * concurrent first calls are safe to make. The staging table is derived from the channel table, so
 * a column added to the latter appears in both.
 */
#include "core/data/Entities.h"

#include "core/data/EntrySearchIndex.h"

#include "core/data/SqlNames.h"

namespace tavlo::data {

using namespace names;

const TableDef<StoredRecordA>& StoredRecordA::Table()
{
    using E = StoredRecordA;
    // The index leads with Integer2, so it serves searches on Integer2 alone or on both columns; a
    // search on Text alone gains little from it.
    static const TableDef<E> table{"RecordsA",
                                   {Column("Id", &E::Id), Column("Integer1", &E::Integer1),
                                    Column("Integer2", &E::Integer2),
                                    Column("UpdatedAt", &E::UpdatedAt), Column("Text", &E::Text)},
                                   kKey,
                                   {"Integer2, Text"},
                                   {}};
    return table;
}

// Forwards to EntrySearchIndex, so the text is defined in one place, with the search index code.
const std::string& ChannelEntity::AfterInserts()
{
    return EntrySearchIndex::AfterInserts();
}

const TableDef<ChannelEntity>& ChannelEntity::Table()
{
    using E = ChannelEntity;
    // The OwnerKey index yields one owner's items of one kind already in Position order, without a
    // sort. SQLite uses the partial index only when the query's own condition implies Flag = 1; a
    // test such as Flag <> 0 does not qualify. Name and OwnerKey end the last index so that a
    // search can test them without reading the row.
    static const TableDef<E> table{
        kChannels,
        {Column(kKey, &E::Id), Column(kContentKind, &E::ContentKind),
         Column("Number1", &E::Number1), Column("Number2", &E::Number2), Column(kText1, &E::Text1),
         Column("Name", &E::Name), Column(kText3, &E::Text3), Column(kText4, &E::Text4),
         Column("Text5", &E::Text5), Column("Text6", &E::Text6), Column("Text7", &E::Text7),
         Column(kFlag, &E::Flag), Column("IsAvailable", &E::IsAvailable),
         Column("IsHidden", &E::IsHidden), Column(kUpdatedAt, &E::UpdatedAt),
         Column(kOwnerKey, &E::OwnerKey), Column(kPosition, &E::Position)},
        kKey,
        // The search's covering index leads with the kind, then Position: a search of one kind
        // reads that kind's rows only, in position order (one of every kind merges the kinds'
        // parts). Rows arrive in Position order, so every index but the key's grows at a few
        // hot pages instead of all over. The marked rows' index holds those rows only: a
        // playlist's import writes hardly any marked rows, so it costs the import nothing (an
        // index of every row's mark was a sixth of it).
        {"OwnerKey, ContentKind, Position", "ContentKind, Position WHERE Flag = 1",
         "ContentKind, Position, Name, OwnerKey"},
        {}};
    return table;
}

// The temp schema belongs to one connection and disappears when that connection closes, so staging
// rows have to be written and read through the same one.
const TableDef<StagedChannelEntity>& StagedChannelEntity::Table()
{
    using E = StagedChannelEntity;
    // Each copied column wraps the channel's accessors so that they act on row.Item. The accessors
    // are captured by value, because the loop variable is gone by the time they are called. The
    // channel's key is an ordinary column here, so two staged rows may carry the same one.
    static const TableDef<E> table = [] {
        // The key is an INTEGER PRIMARY KEY: the rowid itself, no index of its own.
        TableDef<E> staged{"temp.ChannelsStaging", {}, "StagedOrder", {}, {}};
        // The stored item's columns, then the staging's own.
        for (const auto& column : ChannelEntity::Table().Columns)
            staged.Columns.push_back(ColumnDef<E>{
                column.Name, column.Type,
                [get = column.Get](const E& row) { return get(row.Item); },
                [set = column.Set](E& row, const Statement& s, int i) { set(row.Item, s, i); },
                [bind = column.Bind](const E& row, Statement& s, int i) { bind(row.Item, s, i); }});
        // Appended last, so the item columns keep the positions they have in the channel table: 17
        // of them, then StagedOrder as the 18th.
        staged.Columns.push_back(Column("StagedOrder", &E::StagedOrder));
        return staged;
    }();
    return table;
}

const TableDef<SectionEntity>& SectionEntity::Table()
{
    using E = SectionEntity;
    // The index lets rows be read by age without sorting the table.
    static const TableDef<E> table{"Sections",
                                   {Column(kKey, &E::Id), Column(kText1, &E::Text1),
                                    Column(kText2, &E::Text2), Column(kText3, &E::Text3),
                                    Column(kUpdatedAt, &E::UpdatedAt)},
                                   kKey,
                                   {"UpdatedAt"},
                                   {}};
    return table;
}

const TableDef<DownloadEntity>& DownloadEntity::Table()
{
    using E = DownloadEntity;
    // The State index serves each of the three state tests in GetDownloadRowsInStatesAsync, and
    // the Text1 index finds the rows that RunDownloadStatementAsync cancels. That update changes
    // State, so it also moves the rows' entries in the State index.
    static const TableDef<E> table{
        kDownloads,
        {Column(kKey, &E::Id), Column(kText1, &E::Text1), Column(kText2, &E::Text2),
         Column(kText3, &E::Text3), Column(kText4, &E::Text4), Column(kState, &E::State),
         Column("Text5", &E::Text5), Column("ScheduledStart", &E::ScheduledStart),
         Column("ScheduledStop", &E::ScheduledStop)},
        kKey,
        {"State", "Text1", "ScheduledStart"},
        {}};
    return table;
}

const TableDef<StoredRecordB>& StoredRecordB::Table()
{
    using E = StoredRecordB;
    static const TableDef<E> table{
        "RecordsB", {Column(kKey, &E::Id), Column("Text", &E::Text)}, kKey, {"Text"}, {}};
    return table;
}

const TableDef<StoredRecordC>& StoredRecordC::Table()
{
    using E = StoredRecordC;
    // A column is tied to its member by the pair written here, not by the order of the entity's
    // members. Swapping two members of the same type would still compile and would exchange their
    // stored values.
    static const TableDef<E> table{
        "RecordsC",
        {Column(kKey, &E::Id), Column("Integer", &E::Integer), Column("Number1", &E::Number1),
         Column("Value", &E::Value), Column("Number2", &E::Number2), Column("Extra", &E::Extra),
         Column(kText1, &E::Text1), Column(kText2, &E::Text2), Column(kText3, &E::Text3),
         Column(kText4, &E::Text4), Column("Text5", &E::Text5), Column("Text6", &E::Text6),
         Column("Text7", &E::Text7), Column("Text8", &E::Text8), Column("Text9", &E::Text9),
         Column("Text10", &E::Text10)},
        kKey,
        {"Text1"},
        {}};
    return table;
}

const TableDef<StoredRecordD>& StoredRecordD::Table()
{
    using E = StoredRecordD;
    // These are three separate indexes, not one over three columns. For conditions joined by AND,
    // SQLite normally picks one of them and checks the rest on the rows it finds.
    static const TableDef<E> table{
        "RecordsD",
        {Column(kKey, &E::Id), Column(kText1, &E::Text1), Column(kText2, &E::Text2),
         Column(kText3, &E::Text3), Column("Integer", &E::Integer),
         Column("LastTime", &E::LastTime), Column(kUpdatedAt, &E::UpdatedAt),
         Column("Period", &E::Period), Column(kText4, &E::Text4)},
        kKey,
        {"Text3", "Integer", "LastTime"},
        {}};
    return table;
}

const TableDef<ProgrammeEntity>& ProgrammeEntity::Table()
{
    using E = ProgrammeEntity;
    // With Text1 fixed, the first index holds the rows in Start order, so a range such as Start
    // from 100 to 200 is one contiguous stretch. A search by Start across all Text1 values cannot
    // seek in it, hence the second index.
    static const TableDef<E> table{kProgrammes,
                                   {Column(kKey, &E::Id), Column(kText1, &E::Text1),
                                    Column(kText2, &E::Text2), Column(kText3, &E::Text3),
                                    Column(kText4, &E::Text4), Column("Text5", &E::Text5),
                                    Column(kStart, &E::Start), Column(kStop, &E::Stop),
                                    Column(kFlag, &E::Flag), Column(kUpdatedAt, &E::UpdatedAt)},
                                   kKey,
                                   {"Text1, Start", "Start", "UpdatedAt"},
                                   {}};
    return table;
}

const TableDef<StoredLinkRecord>& StoredLinkRecord::Table()
{
    using E = StoredLinkRecord;
    // The Text index serves the lookup in SaveLinkAndTrimAsync, and the UpdatedAt index its
    // oldest-first listing. No constraint here keeps Text unique: one row per channel results from
    // that method looking for a row before it saves.
    static const TableDef<E> table{"Links",
                                   {Column(kKey, &E::Id), Column("Stamp", &E::Stamp),
                                    Column("Text", &E::Text), Column(kUpdatedAt, &E::UpdatedAt)},
                                   kKey,
                                   {"Text", "UpdatedAt"},
                                   {}};
    return table;
}

const TableDef<StoredRecordE>& StoredRecordE::Table()
{
    using E = StoredRecordE;
    // DataServiceTasks builds its SQL from the same name constants, so those names change
    // together. The index texts are plain literals and must be changed by hand. Integer is
    // indexed, so SetFirstNumberAsync updates an index as well; SetSecondNumberAsync writes Flag,
    // which no index here covers.
    static const TableDef<E> table{
        kOwners,
        {Column(kKey, &E::Id), Column(kText1, &E::Text1), Column(kInteger, &E::Integer),
         Column(kUpdatedAt, &E::UpdatedAt), Column(kFlag, &E::Flag), Column(kOwnerId, &E::OwnerId)},
        kKey,
        {"Integer", "OwnerId"},
        {}};
    return table;
}

const TableDef<StoredRecordF>& StoredRecordF::Table()
{
    using E = StoredRecordF;
    // With the index on Kind, reading one kind need not load the payloads of the others.
    static const TableDef<E> table{"RecordsF",
                                   {Column(kKey, &E::Id), Column("Payload", &E::Payload),
                                    Column("Kind", &E::Kind), Column(kUpdatedAt, &E::UpdatedAt)},
                                   kKey,
                                   {"Kind"},
                                   {}};
    return table;
}

const TableDef<PlaylistStateEntity>& PlaylistStateEntity::Table()
{
    using E = PlaylistStateEntity;
    // No index besides the key, so a search by State or by either time scans the table.
    static const TableDef<E> table{"PlaylistStates",
                                   {Column(kKey, &E::Id), Column("State", &E::State),
                                    Column(kUpdatedAt, &E::UpdatedAt),
                                    Column("LastUpdate", &E::LastUpdate)},
                                   kKey,
                                   {},
                                   {}};
    return table;
}

// The index on both columns lets the item subquery of DeleteWithDependentsAsync run from the index
// alone, and it also finds an owner's rows when a delete cascades. The ItemId index does the same
// for a deleted channel, which would otherwise scan this table. SQLite applies the cascades only
// on connections where foreign keys are switched on. SectionId has no foreign key, so deleting a
// section leaves its value here.
const TableDef<StoredRecordG>& StoredRecordG::Table()
{
    using E = StoredRecordG;
    // Membership rows go with the rows they join.
    static const TableDef<E> table{
        kMemberships,
        {Column(kItemId, &E::ItemId), Column(kOwnerId, &E::OwnerId),
         Column("SectionId", &E::SectionId)},
        "",
        {"OwnerId, ItemId", "ItemId"},
        {"FOREIGN KEY (ItemId) REFERENCES Channels (Id) ON DELETE CASCADE",
         "FOREIGN KEY (OwnerId) REFERENCES Owners (Id) ON DELETE CASCADE"}};
    return table;
}

} // namespace tavlo::data
