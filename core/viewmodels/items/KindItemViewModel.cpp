/*
 * Supplies the two counts of a content-list entry, both limited to the kind given at construction.
 * The count by marker asks the parent counter with the parent's id, and the count by id asks the
 * counter held by the base class with the record's own id.
 */
#include "core/viewmodels/items/KindItemViewModel.h"

#include <fmt/format.h>

#include <stdexcept>
#include <string>

namespace tavlo::viewmodels {

KindItemViewModel::KindItemViewModel(models::ContentKind kind,
                                     std::shared_ptr<IParentRecordSource> parents,
                                     std::shared_ptr<IContentCounter> parentCounter,
                                     std::shared_ptr<IContentCounter> counter,
                                     std::shared_ptr<base::ILoggerFactory> loggerFactory,
                                     std::string_view category)
    : ContentItemViewModel(std::move(parents), std::move(counter), std::move(loggerFactory),
                           category),
      kind_(kind), parentCounter_(std::move(parentCounter))
{
    // The base constructor has already run with the other services, so only the parent counter is
    // checked here.
    if (!parentCounter_)
        throw std::invalid_argument(std::string(category) + " needs a parent counter");
}

async::Task<std::int32_t> KindItemViewModel::LoadCountByMarkerAsync(std::int32_t marker,
                                                                    base::Guid parentId,
                                                                    async::CancellationToken token)
{
    // This method is not a coroutine, so marker 1, for example, throws at the call itself and not
    // when the task is awaited. Marker 0 goes on to the parent counter.
    if (marker != 0)
        throw std::out_of_range(fmt::format("marker {} is not a known marker (only 0 is)", marker));
    return parentCounter_->CountAsync(parentId, models::ToInt(kind_), std::move(token));
}

async::Task<std::int32_t> KindItemViewModel::LoadCountByIdAsync(base::Guid id,
                                                                async::CancellationToken token)
{
    return Counter()->CountAsync(id, models::ToInt(kind_), std::move(token));
}

} // namespace tavlo::viewmodels
