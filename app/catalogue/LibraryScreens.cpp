/*
 * Registers the library's screens: the film detail and its poster, the tab hosts, the download
 * lists and the lists of recents, favourites and new entries. The factories capture the service
 * container and look up the style when a screen is built, while a tab's title and image are fixed
 * at registration. Templates cover the hosts and the content lists, and compile-time checks pick
 * the commands a list type offers. The two download lists are wired by hand because they also bind
 * editing or sharing. A view model of the wrong type raises an exception.
 */
#include "app/catalogue/LibraryScreens.h"

#include "app/catalogue/detail/VodChannelDetailPosterViewController.h"
#include "app/catalogue/detail/VodChannelDetailViewController.h"
#include "app/catalogue/downloads/MovieDownloadsViewController.h"
#include "app/catalogue/downloads/ProgrammeDownloadsViewController.h"
#include "app/catalogue/library/LibraryIcons.h"
#include "app/catalogue/library/LibraryStyle.h"
#include "app/catalogue/library/LibraryTabViewController.h"
#include "app/catalogue/recents/LibraryLiveListViewController.h"
#include "app/catalogue/recents/LibraryPosterGridViewController.h"
#include "core/viewmodels/content/ContentScreenRegistration.h"
#include "platform/device/calendar/EventStore.h"
#include "platform/di/ServiceCollection.h"
#include "platform/di/ServiceProvider.h"
#include "platform/ui/dialogs/DesktopOpener.h"
#include "platform/ui/presenters/ViewControllerRegistry.h"

namespace tavlo::catalogue {

namespace {

// Casts to the type a factory was registered for. A null view model fails the cast as well, so
// both cases throw and the callers can dereference the result without checking it.
template <typename TViewModel>
std::shared_ptr<TViewModel> Expect(const std::shared_ptr<mvvm::ViewModel>& viewModel)
{
    // The cast shares ownership with the argument, so the typed pointer keeps the same view model
    // alive.
    auto typed = std::dynamic_pointer_cast<TViewModel>(viewModel);
    if (!typed)
        throw std::invalid_argument("the library screens were handed a view model of another "
                                    "type");
    return typed;
}

// Describes a screen as a child of a tab host. The title is looked up once, when this is called,
// so a later change of the texts does not reach a registered tab.
ui::PresentationAttribute TabOf(const LibraryStyle& style, const std::string& titleKey,
                                std::shared_ptr<ui::Image> image)
{
    ui::PresentationAttribute tab;
    tab.kind = ui::PresentationKind::TabChild;
    // A text that is not found leaves the tab with an empty title instead of failing the
    // registration.
    tab.tabTitle = style.OptionalText(titleKey).value_or("");
    tab.tabImage = std::move(image);
    return tab;
}

// The command a list binds besides opening, by family and kind.
template <typename TList>
std::shared_ptr<mvvm::ICommand> ExtraCommandOf(TList& list, LibraryFamily family, LibraryKind kind)
{
    // The table of list kinds decides which command is wanted, and the list type decides whether
    // it can be given.
    switch (LibraryListKinds::ExtraCommand(family, kind)) {
    case LibraryExtraCommand::SecondSwipeAction:
        // Checked at compile time, so a list type without RemoveItemCommand still compiles and
        // gets null here, even if the table asks for a swipe action.
        if constexpr (requires { list.RemoveItemCommand(); })
            return list.RemoveItemCommand();
        return nullptr;
    case LibraryExtraCommand::ThirdCommand:
        // This branch is compiled for every list type registered through RegisterList, so each of
        // them needs ItemOptionsCommand, including those whose family and kind never lead here.
        return list.ItemOptionsCommand();
    case LibraryExtraCommand::None:
        return nullptr;
    }
    // Reached only by a value outside the enumerators, which is treated like no command.
    return nullptr;
}

// The command that opens a row: the lists' own, or the content lists' selection.
template <typename TList> std::shared_ptr<mvvm::ICommand> OpenCommandOf(TList& list)
{
    // The choice is made per type when the template is compiled. A type that has both commands
    // uses OpenCommand, and a type without it must have ItemSelectedCommand or the build fails.
    if constexpr (requires { list.OpenCommand(); })
        return list.OpenCommand();
    else
        return list.ItemSelectedCommand();
}

// Registers one content list as a tab child. The family and the kind are captured, so one template
// serves live TV, films and series: for example Recents with LiveTv builds the live list, while
// Recents with Films builds the poster grid.
template <typename TList>
void RegisterList(ui::ViewControllerRegistry& registry,
                  const std::shared_ptr<di::ServiceProvider>& services, LibraryFamily family,
                  LibraryKind kind)
{
    // This style serves only the tab's title. The factory does not capture it and takes a fresh
    // one for each screen it builds.
    const auto style = LibraryStyle::From(services.get());
    registry.registerView<TList>(
        [services, family, kind](const std::shared_ptr<mvvm::ViewModel>& viewModel)
            -> std::shared_ptr<ui::ViewController> {
            auto list = Expect<TList>(viewModel);
            // The items go in as a plain pointer into the list, so the list must live as long as
            // the bindings are used. That is why the list itself travels beside the pointer.
            LibraryListBindings bindings{list, &list->Items(), OpenCommandOf(*list),
                                         ExtraCommandOf(*list, family, kind)};
            auto style = LibraryStyle::From(services.get());
            // The live list controller needs no kind, as it serves just this one. The grid is told
            // its kind because films and series share it.
            if (kind == LibraryKind::LiveTv)
                return std::make_shared<LibraryLiveListViewController>(family, bindings, style);
            return std::make_shared<LibraryPosterGridViewController>(family, kind, bindings, style);
        },
        TabOf(style, LibraryListKinds::TabTitleKey(kind), LibraryListKinds::TabImage(kind)));
}

// Where a tab screen goes: the menu's screens take the content's place; a screen opened from
// the content (a tile's "New in the Playlist") is pushed over it, so going back returns there.
enum class TabsPlacement { InPlaceOfContent, OverContent };

// Registers a tab host. The tabs value tells the shared controller which set it shows, and the
// placement decides whether the screen replaces the content or goes on top of it.
template <typename THost>
void RegisterTabs(ui::ViewControllerRegistry& registry,
                  const std::shared_ptr<di::ServiceProvider>& services, LibraryTabs tabs,
                  TabsPlacement placement = TabsPlacement::InPlaceOfContent)
{
    // In place of the content, with their own navigation stack (a pushed screen would leave the
    // menu open over it).
    ui::PresentationAttribute attribute;
    // Push is the starting value and stays for OverContent, which needs no wrapping because the
    // screen joins the stack that is already there.
    attribute.kind = ui::PresentationKind::Push;
    if (placement == TabsPlacement::InPlaceOfContent) {
        attribute.kind = ui::PresentationKind::Root;
        attribute.wrapping = ui::NavigationWrapping::InNavigationController;
    }
    registry.registerView<THost>(
        [services, tabs](const std::shared_ptr<mvvm::ViewModel>& viewModel) {
            return std::make_shared<LibraryTabViewController>(tabs, Expect<THost>(viewModel),
                                                              LibraryStyle::From(services.get()));
        },
        attribute);
}

// Registers the film downloads and the programme downloads. Both factories hand the controller a
// set of bindings, so the controller works through commands and callbacks that are chosen here.
void RegisterDownloadLists(ui::ViewControllerRegistry& registry,
                           const std::shared_ptr<di::ServiceProvider>& services)
{
    using viewmodels::DownloadsViewModelE;
    using viewmodels::KindOneDownloadsViewModelE;
    const auto style = LibraryStyle::From(services.get());
    registry.registerView<KindOneDownloadsViewModelE>(
        [services](const std::shared_ptr<mvvm::ViewModel>& viewModel) {
            auto list = Expect<KindOneDownloadsViewModelE>(viewModel);
            MovieDownloadsViewController::Bindings bindings;
            bindings.ViewModel = list;
            bindings.Items = &list->Items();
            bindings.SelectionCommand = list->SelectRowCommand();
            // The property is given by name as text, which the compiler does not check, so
            // renaming it in the view model means changing it here too.
            bindings.EditingProperty = "StateFlag";
            // The callbacks hold the view model weakly. The bindings already carry it in
            // ViewModel, and a strong copy inside the callbacks would add further owners.
            std::weak_ptr<KindOneDownloadsViewModelE> weak = list;
            bindings.SetEditing = [weak](bool editing) {
                // Once the view model is gone, a request to change the editing state does nothing.
                if (auto model = weak.lock())
                    model->SetEditMode(editing);
            };
            bindings.ToolbarCommands = {list->DeleteSelectedCommand(), list->ShareSelectedCommand(),
                                        list->ExitEditCommand()};
            // The handler's type is left open and passed straight on to the event. If the view
            // model is gone the caller gets an empty subscription, so it need not treat that case
            // apart.
            bindings.SubscribeShareRequest = [weak](auto handler) {
                auto model = weak.lock();
                return model ? model->SelectionActionRequested.Subscribe(std::move(handler))
                             : base::Subscription();
            };
            return std::make_shared<MovieDownloadsViewController>(
                std::move(bindings), LibraryStyle::From(services.get()));
        },
        TabOf(style, MovieDownloadsViewController::kTabTitleKey, LibraryIcons::Films()));
    registry.registerView<DownloadsViewModelE>(
        [services](const std::shared_ptr<mvvm::ViewModel>& viewModel) {
            auto list = Expect<DownloadsViewModelE>(viewModel);
            ProgrammeDownloadsViewController::Bindings bindings;
            bindings.ViewModel = list;
            bindings.Items = &list->Items();
            // The command names do not show their use: the third item command answers a selected
            // row and the first item command answers a swipe.
            bindings.SelectionCommand = list->ThirdItemCommand();
            bindings.SwipeCommand = list->FirstItemCommand();
            std::weak_ptr<DownloadsViewModelE> weak = list;
            // Follows the same pattern as the film downloads, but listens to FileActionRequested.
            // There is no editing callback, and no toolbar commands are bound for this list.
            bindings.SubscribeShareRequest = [weak](auto handler) {
                auto model = weak.lock();
                return model ? model->FileActionRequested.Subscribe(std::move(handler))
                             : base::Subscription();
            };
            return std::make_shared<ProgrammeDownloadsViewController>(
                std::move(bindings), LibraryStyle::From(services.get()));
        },
        TabOf(style, ProgrammeDownloadsViewController::kTabTitleKey, LibraryIcons::Programmes()));
}

} // namespace

void AddLibraryHosts(di::ServiceCollection& services)
{
    using viewmodels::ContentScreenRegistration;
    ContentScreenRegistration::AddHost<DownloadsTabsViewModel>(services);
    ContentScreenRegistration::AddHost<RecentsTabsViewModel>(services);
    ContentScreenRegistration::AddHost<FavouritesTabsViewModel>(services);
}

// The container may be null. The factories keep a shared pointer to it, so it lives at least as
// long as they do.
void RegisterLibraryScreens(ui::ViewControllerRegistry& registry,
                            std::shared_ptr<di::ServiceProvider> services)
{
    using viewmodels::VodChannelDetailPosterViewModel;
    using viewmodels::VodChannelDetailViewModel;

    ui::PresentationAttribute sheet;
    sheet.kind = ui::PresentationKind::Modal;
    sheet.modalStyle = ui::ModalPresentationStyle::FormSheet;
    // The size comes from the controller's own constant, so the sheet and the layout made for it
    // change together.
    sheet.preferredContentSize = VodChannelDetailViewController::kPreferredContentSize;
    registry.registerView<VodChannelDetailViewModel>(
        [services](const std::shared_ptr<mvvm::ViewModel>& viewModel) {
            // The container is checked first because it may be null, and the service may be absent
            // from it as well. Without an opener a default one is made below, whereas a missing
            // event store is passed on as null.
            auto opener = services ? services->TryResolve<ui::DesktopOpener>() : nullptr;
            return std::make_shared<VodChannelDetailViewController>(
                Expect<VodChannelDetailViewModel>(viewModel), LibraryStyle::From(services.get()),
                services ? services->TryResolve<device::EventStore>() : nullptr,
                opener ? opener : std::make_shared<ui::DesktopOpener>());
        },
        sheet);

    // The poster is modal like the detail, but it covers the whole screen, so no preferred size is
    // set.
    ui::PresentationAttribute fullScreen;
    fullScreen.kind = ui::PresentationKind::Modal;
    fullScreen.modalStyle = ui::ModalPresentationStyle::FullScreen;
    registry.registerView<VodChannelDetailPosterViewModel>(
        [services](const std::shared_ptr<mvvm::ViewModel>& viewModel) {
            return std::make_shared<VodChannelDetailPosterViewController>(
                Expect<VodChannelDetailPosterViewModel>(viewModel),
                LibraryStyle::From(services.get()));
        },
        fullScreen);

    RegisterTabs<DownloadsTabsViewModel>(registry, services, LibraryTabs::Downloads);
    RegisterTabs<RecentsTabsViewModel>(registry, services, LibraryTabs::Recents);
    RegisterTabs<FavouritesTabsViewModel>(registry, services, LibraryTabs::Favourites);
    // The one host that is pushed, so that going back returns to the content it was opened from.
    RegisterTabs<NewEntriesTabsViewModel>(registry, services, LibraryTabs::NewEntries,
                                          TabsPlacement::OverContent);
    RegisterDownloadLists(registry, services);

    using namespace viewmodels;
    // Family and kind are passed by hand and must agree with the view model type, since they
    // select the controller, the tab's title and image and the extra command. In these calls the
    // types ending in B go with recents, D with favourites and C with new entries, while KindZero
    // is live TV, KindOne films and KindTwo series.
    RegisterList<KindZeroViewModelB>(registry, services, LibraryFamily::Recents,
                                     LibraryKind::LiveTv);
    RegisterList<KindOneViewModelB>(registry, services, LibraryFamily::Recents, LibraryKind::Films);
    RegisterList<KindTwoViewModelB>(registry, services, LibraryFamily::Recents,
                                    LibraryKind::Series);
    RegisterList<KindZeroViewModelD>(registry, services, LibraryFamily::Favourites,
                                     LibraryKind::LiveTv);
    RegisterList<KindOneViewModelD>(registry, services, LibraryFamily::Favourites,
                                    LibraryKind::Films);
    RegisterList<KindTwoViewModelD>(registry, services, LibraryFamily::Favourites,
                                    LibraryKind::Series);
    RegisterList<KindZeroViewModelC>(registry, services, LibraryFamily::NewEntries,
                                     LibraryKind::LiveTv);
    RegisterList<KindOneViewModelC>(registry, services, LibraryFamily::NewEntries,
                                    LibraryKind::Films);
    RegisterList<KindTwoViewModelC>(registry, services, LibraryFamily::NewEntries,
                                    LibraryKind::Series);
}

} // namespace tavlo::catalogue
