#pragma once

#include "core/viewmodels/items/KindItemViewModel.h"

namespace tavlo::viewmodels {

// The content-list entry of series (content kind 2). Its constructor takes its arguments in
// another order than those of the other kinds.
class KindTwoItemViewModel : public KindItemViewModel {
public:
    static constexpr std::int32_t kKind = models::ToInt(models::ContentKind::Series);

    KindTwoItemViewModel(std::shared_ptr<IContentCounter> parentCounter,
                         std::shared_ptr<IContentCounter> counter,
                         std::shared_ptr<base::ILoggerFactory> loggerFactory,
                         std::shared_ptr<IParentRecordSource> parents)
        : KindItemViewModel(models::ContentKind::Series, std::move(parents),
                            std::move(parentCounter), std::move(counter), std::move(loggerFactory),
                            "KindTwoItemViewModel")
    {}
};

} // namespace tavlo::viewmodels
