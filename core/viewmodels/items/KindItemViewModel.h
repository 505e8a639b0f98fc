#pragma once

#include "core/models/ContentKind.h"
#include "core/viewmodels/items/ContentItemViewModel.h"

#include <string_view>

namespace tavlo::viewmodels {

// The content-list entry of one content kind: both counts (of a special entry's parent and of
// the record itself) are of items of that kind. KindZeroItemViewModel and its two siblings are
// thin classes over this one, so that screens can still tell the kinds apart by type.
class KindItemViewModel : public ContentItemViewModel {
public:
    KindItemViewModel(models::ContentKind kind, std::shared_ptr<IParentRecordSource> parents,
                      std::shared_ptr<IContentCounter> parentCounter,
                      std::shared_ptr<IContentCounter> counter,
                      std::shared_ptr<base::ILoggerFactory> loggerFactory,
                      std::string_view category = "KindItemViewModel");

    models::ContentKind Kind() const { return kind_; }

    async::Task<std::int32_t> LoadCountByMarkerAsync(std::int32_t marker, base::Guid parentId,
                                                     async::CancellationToken token) override;
    async::Task<std::int32_t> LoadCountByIdAsync(base::Guid id,
                                                 async::CancellationToken token) override;

private:
    models::ContentKind kind_;
    std::shared_ptr<IContentCounter> parentCounter_;
};

} // namespace tavlo::viewmodels
