/*
 * Gives three content kinds their section list screens on top of one shared base. The film and
 * series screens only supply a title key, an icon name and a kind; the base builds the table and
 * opens chosen rows. The live screen adds a second path: when the view model announces new
 * sections, it opens the first suitable one through the same Open that a tap uses.
 */
#pragma once

#include "app/shell/sections/BaseSectionsViewController.h"
#include "platform/mvvm/WeakSubscription.h"
#include "platform/ui/controllers/SplitViewController.h"

namespace tavlo::shell {

// The films' section list.
template <typename TViewModel, typename TAccess = SectionListAccess<TViewModel>>
class VodSectionsViewController : public BaseSectionsViewController<TViewModel, TAccess> {
public:
    static constexpr const char* kTitleKey = "MoviesTitle";
    static constexpr const char* kIconName = "tab-films";

    VodSectionsViewController(std::shared_ptr<TViewModel> viewModel, ScreenServices services)
        : BaseSectionsViewController<TViewModel, TAccess>(std::move(viewModel), services, kTitleKey,
                                                          kIconName, models::ContentKind::Film)
    {}
};

// The series' section list.
template <typename TViewModel, typename TAccess = SectionListAccess<TViewModel>>
class TvSerieSectionsViewController : public BaseSectionsViewController<TViewModel, TAccess> {
public:
    static constexpr const char* kTitleKey = "SeriesTitle";
    static constexpr const char* kIconName = "tab-series";

    TvSerieSectionsViewController(std::shared_ptr<TViewModel> viewModel, ScreenServices services)
        : BaseSectionsViewController<TViewModel, TAccess>(std::move(viewModel), services, kTitleKey,
                                                          kIconName, models::ContentKind::Series)
    {}
};

// The live sections' list. Beside a split view's detail column at regular width it opens the
// first section worth showing by itself as soon as the sections arrive, so the detail column
// is never empty; on phones and at compact width it leaves the choice to the user.
template <typename TViewModel, typename TAccess = SectionListAccess<TViewModel>>
class LiveSectionsViewController : public BaseSectionsViewController<TViewModel, TAccess> {
public:
    using Base = BaseSectionsViewController<TViewModel, TAccess>;
    static constexpr const char* kTitleKey = "LiveTvTitle";
    static constexpr const char* kIconName = "tab-live";

    LiveSectionsViewController(std::shared_ptr<TViewModel> viewModel, ScreenServices services)
        : Base(std::move(viewModel), services, kTitleKey, kIconName, models::ContentKind::Live)
    {}

    void viewDidLoad() override
    {
        Base::viewDidLoad();
        auto self = std::static_pointer_cast<LiveSectionsViewController>(this->shared_from_this());
        // The callback receives the screen as its argument and captures nothing, so it adds no
        // reference to the screen of its own.
        sectionsChanged_ = mvvm::WeakSubscribeToProperty<LiveSectionsViewController>(
            *this->ViewModel(), TAccess::kSectionsProperty, self,
            [](LiveSectionsViewController& screen) { screen.SelectFirstAvailableSection(); });
    }

    // Runs on each announcement, so a replaced collection opens its first suitable section again.
    // With null, skipped, A, B it opens A; with none suitable it opens nothing.
    void SelectFirstAvailableSection()
    {
        RunGuarded(this->ViewModel()->Logger(), "Selecting the first section failed", [this] {
            auto* split = this->splitViewController();
            if (!split ||
                split->traitCollection().horizontalSizeClass != ui::UserInterfaceSizeClass::Regular)
                return;
            for (const auto& item : TAccess::Sections(*this->ViewModel())) {
                if (item && !TAccess::IsSkipped(*item)) {
                    // Calling Open directly bypasses the table's onSelect and its deselection
                    // step. The walk ends here even if the open fails or the command can't run,
                    // since Open logs a failure and returns normally; the next section isn't
                    // tried.
                    this->Open(item);
                    return;
                }
            }
        });
    }

private:
    base::Subscription sectionsChanged_;
};

} // namespace tavlo::shell
