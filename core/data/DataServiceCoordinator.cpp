/*
 * Runs lookup, save, count and deletes as separate awaited steps, so a failure midway leaves the
 * steps before it in place. Lookups and counts go straight to the connection on the task pool,
 * while changes go through the inherited SaveAsync and DeleteAsync. The count must follow the
 * save, so that a newly added row is included in it.
 */
#include "core/data/DataServiceCoordinator.h"

#include "core/data/LocalStore10.h"
#include "core/data/TableQuery.h"
#include "platform/async/RunOn.h"

namespace tavlo::data {

async::Task<std::optional<models::LinkModel>> DataServiceCoordinator::SaveLinkAndTrimAsync(
    models::ChannelModel channel, async::CancellationToken token,
    std::optional<base::DateTime> stamp, std::int32_t limit)
{
    if (!channel.Id)
        co_return std::nullopt;
    auto provider = provider_;
    auto mapper = mapper_;
    const auto text = LocalStore10::LinkTextOf(channel.Id);

    auto find = [provider, text] {
        return TableQuery<StoredLinkRecord>(provider->GetConnection())
            .WhereEqual("Text", text)
            .FirstOrNone();
    };
    const auto row = co_await async::RunOnPool(std::move(find));
    // A stored row keeps its key through the mapping; with no row, an empty model takes its place.
    auto link = mapper->Map<models::LinkModel>(row).value_or(models::LinkModel());
    link.Text = text;
    if (stamp)
        link.Stamp = stamp;
    auto saved = co_await SaveAsync(link, token, true);

    auto count = [provider] {
        return TableQuery<StoredLinkRecord>(provider->GetConnection()).Count();
    };
    std::int64_t rows = co_await async::RunOnPool(std::move(count));
    // With a limit of 100 and 103 rows, the three oldest go and the loop stops at 100.
    if (rows > limit) {
        auto oldest = [provider] {
            return TableQuery<StoredLinkRecord>(provider->GetConnection())
                .OrderBy("UpdatedAt", Order::Ascending)
                .ToList();
        };
        const auto all = co_await async::RunOnPool(std::move(oldest));
        for (const auto& entry : all) {
            // Only down to the limit: the rows past it are the ones worth keeping.
            if (rows <= limit)
                break;
            co_await DeleteAsync(entry.Id, token, false);
            --rows;
        }
    }
    co_return saved;
}

} // namespace tavlo::data
