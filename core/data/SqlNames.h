#pragma once

// Table and column names that the stores' and data services' statements share. One name is
// one text everywhere; the entity tables in Entities.cpp use the same texts.
namespace tavlo::data::names {

inline constexpr const char* kKey = "Id";
// Playlist items.
inline constexpr const char* kChannels = "Channels";
// Membership rows: which owner record holds which item.
inline constexpr const char* kMemberships = "Memberships";
// In Memberships: the item's key.
inline constexpr const char* kItemId = "ItemId";
// In Channels: the content kind, always followed by an integer.
inline constexpr const char* kContentKind = "ContentKind";
// Owner records.
inline constexpr const char* kOwners = "Owners";
// In Memberships and Owners: the owning record's key.
inline constexpr const char* kOwnerId = "OwnerId";
// In Channels and Owners: the first text.
inline constexpr const char* kText1 = "Text1";
inline constexpr const char* kText2 = "Text2";
inline constexpr const char* kText3 = "Text3";
inline constexpr const char* kText4 = "Text4";
// In Channels: the order every channel list uses.
inline constexpr const char* kPosition = "Position";
inline constexpr const char* kOwnerKey = "OwnerKey";
inline constexpr const char* kFlag = "Flag";
inline constexpr const char* kUpdatedAt = "UpdatedAt";
// In Owners: the two integer columns the data services set.
inline constexpr const char* kInteger = "Integer";
inline constexpr const char* kDownloads = "Downloads";
inline constexpr const char* kState = "State";
inline constexpr const char* kProgrammes = "Programmes";
inline constexpr const char* kStart = "Start";
inline constexpr const char* kStop = "Stop";

} // namespace tavlo::data::names
