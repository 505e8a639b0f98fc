/*
 * Counts content of one fixed kind in two ways. A marker goes to the parent counter with the
 * parent's id, and a plain id goes to the counter returned by Counter(). Neither method is a
 * coroutine: each returns the counter's own task, so no work is added around it.
 */
#include "core/viewmodels/items/KindZeroItemViewModel.h"

#include <fmt/format.h>

#include <stdexcept>

namespace tavlo::viewmodels {

KindZeroItemViewModel::KindZeroItemViewModel(std::shared_ptr<IParentRecordSource> parents,
                                             std::shared_ptr<IContentCounter> parentCounter,
                                             std::shared_ptr<IContentCounter> counter,
                                             std::shared_ptr<base::ILoggerFactory> loggerFactory)
    : ContentItemViewModel(std::move(parents), std::move(counter), std::move(loggerFactory),
                           "KindZeroItemViewModel"),
      parentCounter_(std::move(parentCounter))
{
    // Checked here so that a null fails at construction and not at the first count by marker.
    if (!parentCounter_)
        throw std::invalid_argument("KindZeroItemViewModel needs a parent counter");
}

async::Task<std::int32_t>
KindZeroItemViewModel::LoadCountByMarkerAsync(std::int32_t marker, base::Guid parentId,
                                              async::CancellationToken token)
{
    // This throws from the call itself, before any task exists; marker 1, for example, never
    // reaches the counter.
    if (marker != 0)
        throw std::out_of_range(fmt::format("marker {} is not a known marker (only 0 is)", marker));
    return parentCounter_->CountAsync(parentId, kKind, std::move(token));
}

async::Task<std::int32_t> KindZeroItemViewModel::LoadCountByIdAsync(base::Guid id,
                                                                    async::CancellationToken token)
{
    return Counter()->CountAsync(id, kKind, std::move(token));
}

} // namespace tavlo::viewmodels
