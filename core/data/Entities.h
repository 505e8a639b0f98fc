#pragma once

#include "core/data/TableDef.h"

#include <optional>
#include <string>

namespace tavlo::data {

// Marker of the entities that have a table. Rows are plain records: every member a column of
// the same name, no behaviour.
struct PersistedEntity {};

using OptionalText = std::optional<std::string>;
using OptionalTime = std::optional<base::DateTime>;

struct StoredRecordA : PersistedEntity {
    base::Guid Id;
    std::int32_t Integer1 = 0;
    // The record's kind.
    std::int32_t Integer2 = 0;
    OptionalTime UpdatedAt;
    OptionalText Text;
    static const TableDef<StoredRecordA>& Table();
};

// A playlist item.
struct ChannelEntity : PersistedEntity {
    base::Guid Id;
    std::int32_t ContentKind = 0;
    std::optional<std::int32_t> Number1;
    std::optional<std::int32_t> Number2;
    OptionalText Text1;
    OptionalText Name;
    OptionalText Text3;
    OptionalText Text4;
    OptionalText Text5;
    OptionalText Text6;
    OptionalText Text7;
    // The marked flag the store filters by.
    bool Flag = false;
    bool IsAvailable = false;
    bool IsHidden = false;
    OptionalTime UpdatedAt;
    base::Guid OwnerKey;
    // The order of every channel list.
    std::int64_t Position = 0;
    static const TableDef<ChannelEntity>& Table();
    // Indexes a transaction's new rows for the name search (see Connection::WriteRows).
    static const std::string& AfterInserts();
};

// A playlist item written beside the stored ones while a playlist is read, until the swap
// moves it into Channels (see PlaylistContentStaging). A temporary table of the connection: it
// has no index but its key, and is gone with the connection (a killed process leaves none
// behind).
struct StagedChannelEntity : PersistedEntity {
    // The columns of the stored item.
    ChannelEntity Item;
    // The row's place in the stored order and its rowid: the staging's number, the group's
    // place among the playlist's groups and the item's place in its group (see
    // PlaylistContentStaging). Reading the rows in key order reads them in the stored order,
    // group by group, whatever order they were written in, without sorting them.
    std::int64_t StagedOrder = 0;
    static const TableDef<StagedChannelEntity>& Table();
};

// A channel group.
struct SectionEntity : PersistedEntity {
    base::Guid Id;
    OptionalText Text1;
    OptionalText Text2;
    OptionalText Text3;
    OptionalTime UpdatedAt;
    static const TableDef<SectionEntity>& Table();
};

struct DownloadEntity : PersistedEntity {
    base::Guid Id;
    OptionalText Text1;
    OptionalText Text2;
    OptionalText Text3;
    OptionalText Text4;
    std::int32_t State = 0;
    OptionalText Text5;
    OptionalTime ScheduledStart;
    OptionalTime ScheduledStop;
    static const TableDef<DownloadEntity>& Table();
};

struct StoredRecordB : PersistedEntity {
    base::Guid Id;
    OptionalText Text;
    static const TableDef<StoredRecordB>& Table();
};

struct StoredRecordC : PersistedEntity {
    base::Guid Id;
    std::int32_t Integer = 0;
    double Number1 = 0;
    std::int64_t Value = 0;
    double Number2 = 0;
    // Not part of the model.
    std::int32_t Extra = 0;
    OptionalText Text1;
    OptionalText Text2;
    OptionalText Text3;
    OptionalText Text4;
    OptionalText Text5;
    OptionalText Text6;
    OptionalText Text7;
    OptionalText Text8;
    OptionalText Text9;
    OptionalText Text10;
    static const TableDef<StoredRecordC>& Table();
};

struct StoredRecordD : PersistedEntity {
    base::Guid Id;
    OptionalText Text1;
    OptionalText Text2;
    // The lookup text.
    OptionalText Text3;
    std::int32_t Integer = 0;
    base::DateTime LastTime;
    OptionalTime UpdatedAt;
    std::optional<std::int32_t> Period;
    OptionalText Text4;
    static const TableDef<StoredRecordD>& Table();
};

// A programme-guide entry; Text1 is the guide's channel reference.
struct ProgrammeEntity : PersistedEntity {
    base::Guid Id;
    OptionalText Text1;
    OptionalText Text2;
    OptionalText Text3;
    OptionalText Text4;
    OptionalText Text5;
    base::DateTime Start;
    base::DateTime Stop;
    bool Flag = false;
    OptionalTime UpdatedAt;
    static const TableDef<ProgrammeEntity>& Table();
};

struct StoredLinkRecord : PersistedEntity {
    base::Guid Id;
    OptionalTime Stamp;
    // The reference text of the linked record.
    OptionalText Text;
    OptionalTime UpdatedAt;
    static const TableDef<StoredLinkRecord>& Table();
};

// An owner record (the table of Owners).
struct StoredRecordE : PersistedEntity {
    base::Guid Id;
    OptionalText Text1;
    std::int32_t Integer = 0;
    OptionalTime UpdatedAt;
    bool Flag = false;
    base::Guid OwnerId;
    static const TableDef<StoredRecordE>& Table();
};

struct StoredRecordF : PersistedEntity {
    base::Guid Id;
    // JSON text of the model's value; Kind says which type it is read back as.
    OptionalText Payload;
    std::int32_t Kind = 0;
    OptionalTime UpdatedAt;
    static const TableDef<StoredRecordF>& Table();
};

// A membership row: the owner record OwnerId holds the item ItemId (keys as text).
struct StoredRecordG : PersistedEntity {
    OptionalText ItemId;
    OptionalText OwnerId;
    OptionalText SectionId;
    static const TableDef<StoredRecordG>& Table();
};

// The stored loading state of a playlist (Id is the playlist's key): the state's number, when it
// was set, and when the playlist last finished loading.
struct PlaylistStateEntity : PersistedEntity {
    base::Guid Id;
    std::int32_t State = 0;
    OptionalTime UpdatedAt;
    OptionalTime LastUpdate;
    static const TableDef<PlaylistStateEntity>& Table();
};

// Three texts; has no table.
struct StoredRecordH {
    OptionalText Text1;
    OptionalText Text2;
    OptionalText Text3;
};

} // namespace tavlo::data
