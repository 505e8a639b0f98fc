/*
 * Supplies a synchronisation with channels and their programmes. The first step reads channels
 * from the store and keeps those with a guide key in Text4. The second reduces the subjects to
 * distinct keys, fetches all of them in one request and sorts the programmes back into one group
 * per key.
 */
#include "core/viewmodels/guide/GuideSyncSources.h"

#include "core/data/LocalStore3.h"

#include <map>
#include <set>

namespace tavlo::viewmodels {

GuideSyncSources::GuideSyncSources(std::shared_ptr<data::LocalStore3> channels,
                                   std::shared_ptr<IGuideFetcher> fetcher)
    : channels_(std::move(channels)), fetcher_(std::move(fetcher))
{}

async::Task<std::vector<SyncSubject>>
GuideSyncSources::GetSubjectsAsync(base::DateTime now, std::optional<base::Guid> scope,
                                   async::CancellationToken token)
{
    (void)now;
    // The store calls below take no token, so cancellation is only noticed here.
    async::ThrowIfCancellationRequested(token);
    auto channels = channels_;
    std::vector<models::ChannelModel> all;
    if (scope)
        all = co_await channels->GetKindZeroByOwnerAsync(*scope);
    else
        all = co_await channels->GetKindZeroAsync();
    std::vector<SyncSubject> subjects;
    for (auto& channel : all)
        if (channel.Text4 && !channel.Text4->empty())
            subjects.push_back(std::move(channel));
    co_return subjects;
}

async::Task<std::optional<models::OperationResult<SyncEntryGroups>>>
GuideSyncSources::FetchEntriesAsync(std::vector<SyncSubject> subjects, base::DateTime windowStart,
                                    base::DateTime windowEnd, async::CancellationToken token)
{
    // Each guide key once, in the order of the items.
    std::vector<std::string> keys;
    // The set spots repeats while the vector keeps the order: keys A, B, A become A, B.
    std::set<std::string> seen;
    for (const auto& subject : subjects)
        if (subject.Text4 && seen.insert(*subject.Text4).second)
            keys.push_back(*subject.Text4);
    auto fetcher = fetcher_;
    auto response = co_await fetcher->FetchGuideAsync(keys, windowStart, windowEnd, token);
    // No answer or no programme list gives no result at all, whereas an empty list still gives a
    // result with empty groups.
    if (!response || !response->Programmes)
        co_return std::nullopt;
    std::map<std::string, std::vector<SyncEntry>> byKey;
    for (auto& programme : *response->Programmes)
        if (programme.Text1)
            byKey[*programme.Text1].push_back(std::move(programme));
    models::OperationResult<SyncEntryGroups> result;
    result.Data.emplace();
    // A key without programmes gets an empty group, and programmes under a key that was not
    // requested are left out. Moving is fine because each key occurs once.
    for (const auto& key : keys)
        result.Data->emplace_back(key, std::move(byKey[key]));
    co_return result;
}

} // namespace tavlo::viewmodels
