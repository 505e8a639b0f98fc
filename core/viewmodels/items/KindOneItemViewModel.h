#pragma once

#include "core/viewmodels/items/ContentItemViewModel.h"

namespace tavlo::viewmodels {

// The content-list entry of content kind 1: both counts are of items of that kind.
class KindOneItemViewModel : public ContentItemViewModel {
public:
    static constexpr std::int32_t kKind = 1;

    KindOneItemViewModel(std::shared_ptr<IParentRecordSource> parents,
                         std::shared_ptr<IContentCounter> parentCounter,
                         std::shared_ptr<IContentCounter> counter,
                         std::shared_ptr<base::ILoggerFactory> loggerFactory);

    async::Task<std::int32_t> LoadCountByMarkerAsync(std::int32_t marker, base::Guid parentId,
                                                     async::CancellationToken token) override;
    async::Task<std::int32_t> LoadCountByIdAsync(base::Guid id,
                                                 async::CancellationToken token) override;

private:
    std::shared_ptr<IContentCounter> parentCounter_;
};

} // namespace tavlo::viewmodels
