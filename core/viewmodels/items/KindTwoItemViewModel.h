#pragma once

#include "core/viewmodels/items/ContentItemViewModel.h"

namespace tavlo::viewmodels {

// The content-list entry of content kind 2: both counts are of items of that kind.
class KindTwoItemViewModel : public ContentItemViewModel {
public:
    static constexpr std::int32_t kKind = 2;

    // Its arguments come in another order than those of the other kinds.
    KindTwoItemViewModel(std::shared_ptr<IContentCounter> parentCounter,
                         std::shared_ptr<IContentCounter> counter,
                         std::shared_ptr<base::ILoggerFactory> loggerFactory,
                         std::shared_ptr<IParentRecordSource> parents);

    async::Task<std::int32_t> LoadCountByMarkerAsync(std::int32_t marker, base::Guid parentId,
                                                     async::CancellationToken token) override;
    async::Task<std::int32_t> LoadCountByIdAsync(base::Guid id,
                                                 async::CancellationToken token) override;

private:
    std::shared_ptr<IContentCounter> parentCounter_;
};

} // namespace tavlo::viewmodels
