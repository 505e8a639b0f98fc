/*
 * Answers both channel queries from local storage with live entries: sections go through the
 * content query, groups through the entry store. Each method checks its token once, before the
 * query starts.
 */
#include "app/channels/player/StoredZappingChannels.h"

#include "core/data/LocalStore3.h"
#include "core/viewmodels/content/ContentQuery.h"

#include <algorithm>
#include <stdexcept>

namespace tavlo::channels {

StoredZappingChannels::StoredZappingChannels(std::shared_ptr<viewmodels::ContentQuery> query,
                                             std::shared_ptr<data::EntryStore> entries)
    : query_(std::move(query)), entries_(std::move(entries))
{
    if (!query_ || !entries_)
        throw std::invalid_argument(
            "StoredZappingChannels needs the content query and the entries");
}

async::Task<std::vector<models::ChannelModel>>
StoredZappingChannels::GetSectionChannelsAsync(base::Guid section, std::int32_t offset,
                                               async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    // The local copy keeps the query object alive through the wait, even if this source is
    // destroyed meanwhile.
    auto query = query_;
    auto channels = co_await query->GetByOwnerAsync(section, models::ContentKind::Live);
    // Negative offsets become 0 before the unsigned conversion, which would turn them into huge
    // values. With 5 channels, -2 keeps all 5 and 9 leaves none.
    const auto skip = std::clamp<std::size_t>(std::size_t(std::max(offset, 0)), 0, channels.size());
    channels.erase(channels.begin(), channels.begin() + std::ptrdiff_t(skip));
    co_return channels;
}

async::Task<std::vector<models::ChannelModel>>
StoredZappingChannels::GetGroupChannelsAsync(base::Guid group, async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    auto entries = entries_;
    auto channels = co_await entries->GetByOwnerOfKindAsync(group, models::ContentKind::Live);
    co_return channels;
}

} // namespace tavlo::channels
