#pragma once

#include "core/data/DatabaseOptions.h"
#include "core/data/StoreBase.h"
#include "core/models/ProgrammeModel.h"
#include "platform/base/Clock.h"

namespace tavlo::data {

// The programme-guide entries of each channel (Text1 is the guide's channel reference), asked
// about time windows around the present moment. Times are UTC; "today" runs from local midnight
// to the next local midnight.
class ProgrammeStore : public StoreBase<ProgrammeEntity, models::ProgrammeModel> {
public:
    using Model = models::ProgrammeModel;

    ProgrammeStore(std::shared_ptr<DatabaseProvider> provider,
                   std::shared_ptr<DatabaseOptions> options, std::shared_ptr<Mapper> mapper,
                   std::shared_ptr<base::IClock> clock)
        : StoreBase(std::move(provider), std::move(mapper)), options_(std::move(options)),
          clock_(std::move(clock))
    {}

    // The latest update time of any entry; none for an empty table.
    async::Task<std::optional<base::DateTime>> GetFirstUpdateTimeAsync();
    // The entry with Start <= now < Stop.
    async::Task<std::optional<Model>> GetOnNowAsync(std::optional<std::string> channel);
    // The first entry starting at or after now.
    async::Task<std::optional<Model>> GetFromNowAsync(std::optional<std::string> channel);
    // Entries that end after today's start and start before tomorrow's.
    async::Task<std::vector<Model>> GetForTodayAsync(std::optional<std::string> channel);
    // The same for many channels at once, in as few statements as the argument limit allows:
    // element i holds the entries of channels[i] (none for a channel without a reference).
    async::Task<std::vector<std::vector<Model>>>
    GetForTodayAsync(std::vector<std::optional<std::string>> channels);
    // Entries that start today.
    async::Task<std::int64_t> CountForTodayAsync(std::optional<std::string> channel);
    // Entries that start within 23 hours from now.
    async::Task<std::int64_t> CountNext23HoursAsync(std::optional<std::string> channel);
    // Channel references of the entries starting at or after `date`, each once; with `key`,
    // only those of the items whose OwnerKey is `key`.
    async::Task<std::vector<std::string>> GetTextsFromDateAsync(base::DateTime date,
                                                                std::optional<base::Guid> key);
    async::Task<std::int64_t> CountAsync();

    // A date bound as a statement argument: UTC ticks.
    SqlValue DateBound(base::DateTime value) const;

private:
    async::Task<std::vector<ProgrammeEntity>> RowsAsync(std::string sql, SqlArgs args);

    std::shared_ptr<DatabaseOptions> options_;
    std::shared_ptr<base::IClock> clock_;
};

} // namespace tavlo::data
