#pragma once

#include "app/catalogue/library/LibraryStyle.h"
#include "platform/mvvm/ViewModel.h"
#include "platform/ui/controllers/TabBarController.h"

#include <memory>

namespace tavlo::catalogue {

// Which tab screen of the library: the downloads (films and programmes), the recents, the
// favourites or the entries the latest playlist load brought (live channels, films and series).
enum class LibraryTabs { Downloads, Recents, Favourites, NewEntries };

// A library screen that shows its lists as tabs under one title. Its tabs are the screens of
// its view model's children, placed by the presenter (or given directly). Main thread only.
class LibraryTabViewController : public ui::TabBarController {
public:
    static constexpr const char* kDownloadsTitleKey = "DownloadsTitle";
    static constexpr const char* kRecentsTitleKey = "RecentsTitle";
    static constexpr const char* kFavouritesTitleKey = "FavoritesTitle";
    static constexpr const char* kNewEntriesTitleKey = "NewEntriesTitle";

    LibraryTabViewController(LibraryTabs tabs, std::shared_ptr<mvvm::ViewModel> viewModel,
                             LibraryStyle style);

    void viewDidLoad() override;

    LibraryTabs Tabs() const { return tabs_; }
    const std::shared_ptr<mvvm::ViewModel>& ViewModel() const { return viewModel_; }
    static const char* TitleKey(LibraryTabs tabs);
    static const char* FallbackTitle(LibraryTabs tabs);

private:
    LibraryTabs tabs_;
    std::shared_ptr<mvvm::ViewModel> viewModel_;
    LibraryStyle style_;
};

} // namespace tavlo::catalogue
