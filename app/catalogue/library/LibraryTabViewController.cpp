/*
 * Titles a tabbed library screen by the kind of list it was made for. The kind is fixed at
 * construction; when the view loads, it selects both a text key and an English title, and the
 * style's text lookup chooses between them.
 */
#include "app/catalogue/library/LibraryTabViewController.h"

namespace tavlo::catalogue {

LibraryTabViewController::LibraryTabViewController(LibraryTabs tabs,
                                                   std::shared_ptr<mvvm::ViewModel> viewModel,
                                                   LibraryStyle style)
    : tabs_(tabs), viewModel_(std::move(viewModel)), style_(std::move(style))
{}

void LibraryTabViewController::viewDidLoad()
{
    TabBarController::viewDidLoad();
    setTitle(style_.Text(TitleKey(tabs_), FallbackTitle(tabs_)));
}

const char* LibraryTabViewController::TitleKey(LibraryTabs tabs)
{
    switch (tabs) {
    case LibraryTabs::Downloads:
        return kDownloadsTitleKey;
    case LibraryTabs::Recents:
        return kRecentsTitleKey;
    case LibraryTabs::Favourites:
        return kFavouritesTitleKey;
    case LibraryTabs::NewEntries:
        return kNewEntriesTitleKey;
    }
    // Reached just by a value outside the enum, such as one made by a cast; FallbackTitle treats
    // it as Downloads too.
    return kDownloadsTitleKey;
}

const char* LibraryTabViewController::FallbackTitle(LibraryTabs tabs)
{
    switch (tabs) {
    case LibraryTabs::Downloads:
        return "Downloads";
    case LibraryTabs::Recents:
        return "Recents";
    case LibraryTabs::Favourites:
        return "Favourites";
    case LibraryTabs::NewEntries:
        return "New";
    }
    return "Downloads";
}

} // namespace tavlo::catalogue
