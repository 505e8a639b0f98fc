/*
 * Fixes the kind to Film and the category to its class name, leaving all behaviour to
 * KindItemViewModel.
 */
#pragma once

#include "core/viewmodels/items/KindItemViewModel.h"

namespace tavlo::viewmodels {

// The content-list entry of films (content kind 1).
class KindOneItemViewModel : public KindItemViewModel {
public:
    // Must name the same kind as the constructor passes to the base.
    static constexpr std::int32_t kKind = models::ToInt(models::ContentKind::Film);

    // Both counters have the same type, so swapped arguments would still compile; the parent's
    // comes first.
    KindOneItemViewModel(std::shared_ptr<IParentRecordSource> parents,
                         std::shared_ptr<IContentCounter> parentCounter,
                         std::shared_ptr<IContentCounter> counter,
                         std::shared_ptr<base::ILoggerFactory> loggerFactory)
        : KindItemViewModel(models::ContentKind::Film, std::move(parents), std::move(parentCounter),
                            std::move(counter), std::move(loggerFactory), "KindOneItemViewModel")
    {}
};

} // namespace tavlo::viewmodels
