#pragma once

#include "core/data/StoreAliases.h"
#include "core/viewmodels/lists/ContentServices.h"

#include <memory>

namespace tavlo::viewmodels {

// The number of items of a kind that an owner record holds, from the local database.
class OwnerItemCounter : public IContentCounter {
public:
    explicit OwnerItemCounter(std::shared_ptr<data::EntryStore> items);
    async::Task<std::int32_t> CountAsync(base::Guid id, std::int32_t kind,
                                         async::CancellationToken token) override;

private:
    std::shared_ptr<data::EntryStore> items_;
};

// Owner records by key, from the local database.
class OwnerRecordSource : public IParentRecordSource {
public:
    explicit OwnerRecordSource(std::shared_ptr<data::OwnerRecordStore> owners);
    async::Task<std::optional<models::ServiceRecordM>>
    GetAsync(base::Guid parentId, async::CancellationToken token, bool flag) override;

private:
    std::shared_ptr<data::OwnerRecordStore> owners_;
};

} // namespace tavlo::viewmodels
