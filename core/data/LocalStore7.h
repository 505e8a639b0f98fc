#pragma once

#include "core/data/StoreBase.h"
#include "core/models/ServiceRecords.h"

namespace tavlo::data {

// The rows of StoredRecordC (a film's detail), looked up by Text1 (the film's key text) or by
// Text2 (its title).
class LocalStore7 : public StoreBase<StoredRecordC, models::ServiceRecordC> {
public:
    using StoreBase::StoreBase;

    // The first row whose Text1 is `text`, loaded again in full by its key; none when no row
    // matches or the database stayed busy.
    async::Task<std::optional<models::ServiceRecordC>>
    FindRecordByTextAsync(std::optional<std::string> text);
    // The first row whose Text2 is `title`, letters compared without case (ASCII); none when no
    // row matches or the title is empty.
    async::Task<std::optional<models::ServiceRecordC>> FindRecordByTitleAsync(std::string title);
};

} // namespace tavlo::data
