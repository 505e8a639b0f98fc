#pragma once

#include "core/data/DelegatingDataService.h"
#include "core/models/ServiceRecords.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tavlo::app {

// What the user has stored, as (label, count) pairs: playlists, entries, programmes, downloads.
using StoredAmountList = std::vector<std::pair<std::string, std::int64_t>>;

// The playlists' data service whose own work counts what the user has stored, every table in
// the one unit, so the counts agree with each other. Counts only, never a name or an address.
class StoredAmounts : public data::DelegatingDataService<data::StoredRecordD,
                                                         models::ServiceRecordK, StoredAmountList> {
public:
    StoredAmounts(std::shared_ptr<data::DatabaseProvider> provider,
                  std::shared_ptr<data::DatabaseOptions> options,
                  std::shared_ptr<data::Mapper> mapper,
                  std::shared_ptr<base::ILoggerFactory> loggerFactory,
                  std::shared_ptr<base::Messenger> messages);

protected:
    StoredAmountList RunOwnWork(data::Connection& connection) const override;
};

} // namespace tavlo::app
