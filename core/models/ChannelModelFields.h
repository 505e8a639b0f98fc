#pragma once

#include "core/models/ChannelModel.h"
#include "core/models/ContentKind.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tavlo::models {

// A playlist entry read by what its members mean. ChannelModel keeps its numbered members; this
// is the one table between the two, used by every layer above the data store (docs/GLOSSARY.md).
using PlaylistEntry = ChannelModel;

// The entry's place in its playlist, counted from 0 in file order.
inline std::int32_t& Position(ChannelModel& m)
{
    return m.Integer1;
}
inline std::int32_t Position(const ChannelModel& m)
{
    return m.Integer1;
}
// The name text of the playlist line, used when Name is absent.
inline std::optional<std::string>& AlternativeName(ChannelModel& m)
{
    return m.Text1;
}
inline const std::optional<std::string>& AlternativeName(const ChannelModel& m)
{
    return m.Text1;
}
// The title shown for the entry.
inline std::optional<std::string>& Name(ChannelModel& m)
{
    return m.Text2;
}
inline const std::optional<std::string>& Name(const ChannelModel& m)
{
    return m.Text2;
}
// The stream address; also the key by which an entry is found again after a reload.
inline std::optional<std::string>& StreamAddress(ChannelModel& m)
{
    return m.Text3;
}
inline const std::optional<std::string>& StreamAddress(const ChannelModel& m)
{
    return m.Text3;
}
// The key under which the guide knows the entry's programmes and pictures.
inline std::optional<std::string>& GuideKey(ChannelModel& m)
{
    return m.Text4;
}
inline const std::optional<std::string>& GuideKey(const ChannelModel& m)
{
    return m.Text4;
}
// The second number of a numbered title ("S1E5" gives 5); absent for other titles.
inline std::optional<std::int32_t>& EpisodeNumber(ChannelModel& m)
{
    return m.OptionalInteger1;
}
inline const std::optional<std::int32_t>& EpisodeNumber(const ChannelModel& m)
{
    return m.OptionalInteger1;
}
// The first number of a numbered title ("S1E5" gives 1); absent for other titles.
inline std::optional<std::int32_t>& SeasonNumber(ChannelModel& m)
{
    return m.OptionalInteger2;
}
inline const std::optional<std::int32_t>& SeasonNumber(const ChannelModel& m)
{
    return m.OptionalInteger2;
}
// The logo the playlist names, the fallback picture.
inline std::optional<std::string>& LogoAddress(ChannelModel& m)
{
    return m.Text6;
}
inline const std::optional<std::string>& LogoAddress(const ChannelModel& m)
{
    return m.Text6;
}
// A picture found by the picture lookup.
inline std::optional<std::string>& PictureAddress(ChannelModel& m)
{
    return m.Text7;
}
inline const std::optional<std::string>& PictureAddress(const ChannelModel& m)
{
    return m.Text7;
}
// The user's mark, carried over a reload by stream address.
inline bool& IsMarked(ChannelModel& m)
{
    return m.Flag;
}
inline bool IsMarked(const ChannelModel& m)
{
    return m.Flag;
}
// Whether the stored entry can be played; absent reads as available when stored.
inline std::optional<bool>& IsAvailable(ChannelModel& m)
{
    return m.OptionalFlag;
}
inline const std::optional<bool>& IsAvailable(const ChannelModel& m)
{
    return m.OptionalFlag;
}
// The playlist the entry belongs to (its groups are reached through memberships).
inline std::optional<base::Guid>& PlaylistId(ChannelModel& m)
{
    return m.OwnerKey;
}
inline const std::optional<base::Guid>& PlaylistId(const ChannelModel& m)
{
    return m.OwnerKey;
}
// The content kind the entry was stored with (0, 1 or 2), when read back from the store.
inline std::optional<std::int32_t>& Kind(ChannelModel& m)
{
    return m.OptionalInteger3;
}
inline const std::optional<std::int32_t>& Kind(const ChannelModel& m)
{
    return m.OptionalInteger3;
}
// True when the entry was stored with this content kind.
inline bool IsOfKind(const ChannelModel& m, ContentKind kind)
{
    return m.OptionalInteger3 == ToInt(kind);
}

} // namespace tavlo::models
