#pragma once

#include "core/viewmodels/content/ContentListViewModel.h"

#include <utility>

namespace tavlo::viewmodels {

// The content list of one kind: the shared list with that kind's rules. A class per kind, so
// that screens and the container tell the three lists apart by type.
template <models::ContentKind TKind> class KindContentListViewModel : public ContentListViewModel {
public:
    template <typename... TServices>
    explicit KindContentListViewModel(TServices&&... services)
        : ContentListViewModel(RulesOf(), std::forward<TServices>(services)...)
    {}

    // Live entries play at once and offer the full sheet; series and films open their screen.
    static Rules RulesOf()
    {
        Rules rules;
        rules.Kind = TKind;
        if constexpr (TKind == models::ContentKind::Live) {
            rules.Parent = ParentRule::MarkerIsZero;
            rules.OffersItemEvent = true;
            rules.OffersMarking = true;
            rules.OffersDownloads = true;
            rules.OffersMembership = true;
        } else if constexpr (TKind == models::ContentKind::Series) {
            rules.Parent = ParentRule::MarkerIsPresent;
            rules.OpenTextKey = "SheetOption3";
            rules.OffersMarking = true;
        } else {
            rules.Parent = ParentRule::MarkerIsPresent;
            rules.Open = OpenOption::Always;
            rules.OpenTextKey = "SheetOption3";
            rules.OffersMembership = true;
        }
        return rules;
    }
};

using KindZeroContentListViewModel = KindContentListViewModel<models::ContentKind::Live>;
using KindOneContentListViewModel = KindContentListViewModel<models::ContentKind::Film>;
using KindTwoContentListViewModel = KindContentListViewModel<models::ContentKind::Series>;

} // namespace tavlo::viewmodels
