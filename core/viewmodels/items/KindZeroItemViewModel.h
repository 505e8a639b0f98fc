/*
 * Binds the shared kind item to live content by passing that kind, the collaborators and the
 * logger name up to the base.
 */
#pragma once

#include "core/viewmodels/items/KindItemViewModel.h"

namespace tavlo::viewmodels {

// The content-list entry of live channels (content kind 0).
class KindZeroItemViewModel : public KindItemViewModel {
public:
    // The kind as a plain integer, usable at compile time; it must name the same kind as the
    // constructor below passes.
    static constexpr std::int32_t kKind = models::ToInt(models::ContentKind::Live);

    KindZeroItemViewModel(std::shared_ptr<IParentRecordSource> parents,
                          std::shared_ptr<IContentCounter> parentCounter,
                          std::shared_ptr<IContentCounter> counter,
                          std::shared_ptr<base::ILoggerFactory> loggerFactory)
        : KindItemViewModel(models::ContentKind::Live, std::move(parents), std::move(parentCounter),
                            std::move(counter), std::move(loggerFactory), "KindZeroItemViewModel")
    {}
};

} // namespace tavlo::viewmodels
