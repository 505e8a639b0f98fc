#pragma once

#include "core/models/ChannelModel.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tavlo::viewmodels {

// The view models name the members of a playlist item by their meaning; the shared record keeps
// numbered members. This is the one table between the two (see docs/DECISIONS.md).

// The title shown for the item.
inline std::optional<std::string>& Name(models::ChannelModel& m)
{
    return m.Text2;
}
inline const std::optional<std::string>& Name(const models::ChannelModel& m)
{
    return m.Text2;
}
// The name text of the playlist line, used when Name is absent.
inline std::optional<std::string>& AlternativeName(models::ChannelModel& m)
{
    return m.Text1;
}
inline const std::optional<std::string>& AlternativeName(const models::ChannelModel& m)
{
    return m.Text1;
}
// The stream address; also the key by which an item is found again.
inline std::optional<std::string>& StreamAddress(models::ChannelModel& m)
{
    return m.Text3;
}
inline const std::optional<std::string>& StreamAddress(const models::ChannelModel& m)
{
    return m.Text3;
}
// The key under which the guide knows the item's programmes and pictures.
inline std::optional<std::string>& GuideKey(models::ChannelModel& m)
{
    return m.Text4;
}
inline const std::optional<std::string>& GuideKey(const models::ChannelModel& m)
{
    return m.Text4;
}
// A picture found by the picture lookup.
inline std::optional<std::string>& PictureAddress(models::ChannelModel& m)
{
    return m.Text7;
}
inline const std::optional<std::string>& PictureAddress(const models::ChannelModel& m)
{
    return m.Text7;
}
// The logo the playlist names, the fallback picture.
inline std::optional<std::string>& LogoAddress(models::ChannelModel& m)
{
    return m.Text6;
}
inline const std::optional<std::string>& LogoAddress(const models::ChannelModel& m)
{
    return m.Text6;
}
inline std::optional<std::int32_t>& OptionalNumber1(models::ChannelModel& m)
{
    return m.OptionalInteger1;
}
inline const std::optional<std::int32_t>& OptionalNumber1(const models::ChannelModel& m)
{
    return m.OptionalInteger1;
}
inline std::optional<std::int32_t>& OptionalNumber2(models::ChannelModel& m)
{
    return m.OptionalInteger2;
}
inline const std::optional<std::int32_t>& OptionalNumber2(const models::ChannelModel& m)
{
    return m.OptionalInteger2;
}
// The user's mark, kept across a reload.
inline bool& IsMarked(models::ChannelModel& m)
{
    return m.Flag;
}
inline bool IsMarked(const models::ChannelModel& m)
{
    return m.Flag;
}
inline std::optional<base::Guid>& GroupId(models::ChannelModel& m)
{
    return m.OwnerKey;
}
inline const std::optional<base::Guid>& GroupId(const models::ChannelModel& m)
{
    return m.OwnerKey;
}
// The item's content kind (0, 1 or 2) when known.
inline std::optional<std::int32_t>& Kind(models::ChannelModel& m)
{
    return m.OptionalInteger3;
}
inline const std::optional<std::int32_t>& Kind(const models::ChannelModel& m)
{
    return m.OptionalInteger3;
}

} // namespace tavlo::viewmodels
