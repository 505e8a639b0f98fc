/*
 * Chooses between two requests, the section's own channels or those of the channel's group, and
 * returns the source's answer unchanged. No value means that no request could be made.
 */
#include "app/channels/player/ZappingList.h"

#include "core/models/ChannelModelFields.h"
#include "core/models/ServiceRecords.h"

namespace tavlo::channels {

namespace {

// The section's kind (its optional integer); a section of another type has none.
std::optional<std::int32_t> SectionKindOf(const models::IdentifiableModel* section)
{
    if (const auto* group = dynamic_cast<const models::ServiceRecordM*>(section))
        return group->OptionalInteger;
    return std::nullopt;
}

} // namespace

async::Task<std::optional<std::vector<models::ChannelModel>>>
ZappingChannelsAsync(std::shared_ptr<IZappingChannelSource> source,
                     std::shared_ptr<models::IdentifiableModel> section,
                     std::shared_ptr<models::ChannelModel> channel)
{
    if (!source)
        co_return std::nullopt;
    // An empty optional never equals 0, so a null section, one of another type or one without a
    // kind falls through to the group.
    if (SectionKindOf(section.get()) == 0)
        co_return co_await source->GetSectionChannelsAsync(section->Id.value_or(base::Guid()), 0,
                                                           {});
    if (!channel)
        co_return std::nullopt;
    // A channel without a group id still makes the request, with a default Guid.
    const auto group = models::PlaylistId(*channel).value_or(base::Guid());
    co_return co_await source->GetGroupChannelsAsync(group, {});
}

} // namespace tavlo::channels
