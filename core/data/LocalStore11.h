#pragma once

#include "core/data/StoreBase.h"
#include "core/models/ContentKind.h"
#include "core/models/ServiceRecords.h"

namespace tavlo::data {

// The owner records (StoredRecordE, model ServiceRecordM), which hold playlist items through
// membership rows. An "owning key" restricts them by their own OwnerId.
class LocalStore11 : public StoreBase<StoredRecordE, models::ServiceRecordM> {
public:
    using Model = models::ServiceRecordM;
    using Kind = models::ContentKind;
    using StoreBase::StoreBase;

    // Number of items of the kind that the owner record `key` holds.
    async::Task<std::int64_t> RunStatementForKeyAndKindAsync(base::Guid key, Kind kind);
    // Owner records holding items of the kind.
    async::Task<std::vector<Model>> GetByKindAsync(Kind kind, std::optional<base::Guid> owner);
    // Owner records whose Text1 contains `text` and that hold items of the kind.
    async::Task<std::vector<Model>> SearchByTextAsync(std::optional<std::string> text, Kind kind,
                                                      std::optional<base::Guid> owner);
    async::Task<std::vector<Model>> SearchByTextKindZeroAsync(std::optional<std::string> text,
                                                              std::optional<base::Guid> owner);
    async::Task<std::vector<Model>> SearchByTextKindOneAsync(std::optional<std::string> text,
                                                             std::optional<base::Guid> owner);
    async::Task<std::vector<Model>> SearchByTextKindTwoAsync(std::optional<std::string> text,
                                                             std::optional<base::Guid> owner);
    // The owner record that holds the item `key`.
    async::Task<std::optional<Model>> FindRecordForKeyAsync(base::Guid key);
    // An item with the owner record that holds it.
    struct Holding {
        base::Guid Item;
        Model Record;
    };
    // The owner records holding the items, one answer per item that has one (an item in no
    // record is left out), in no particular order. One read, whatever the number of items.
    async::Task<std::vector<Holding>> GetHoldingsAsync(std::vector<base::Guid> items);
    // The first record whose `column` equals `value`. Throws std::invalid_argument, before any
    // database work, when `column` is not a column of the table.
    async::Task<std::optional<Model>> FindByColumnAsync(std::string column, SqlValue value);

    static std::string BuildSearchStatement(Kind kind, std::optional<base::Guid> owner);
};

} // namespace tavlo::data
