/*
 * Connects the channel, player and catalogue screens to the shell through two callbacks that
 * AppScreenModules returns. The first adds factories to the service collection; the second
 * receives the built container, fills the services the screens share, and puts the screens into
 * the registry. The second depends on the first, since the zapping services look up the channel
 * source that AddPlayerViews adds. Callbacks that outlive this set-up hold the container weakly,
 * while factories owned by the container use a plain pointer to it.
 */
#include "ScreenRegistration.h"

#include "app/catalogue/CatalogueFormScreens.h"
#include "app/catalogue/LibraryScreens.h"
#include "app/catalogue/SearchScreens.h"
#include "app/channels/ChannelScreenServices.h"
#include "app/channels/ChannelScreens.h"
#include "app/channels/guide/GuideColors.h"
#include "app/channels/guide/GuideScreens.h"
#include "app/channels/player/AppPlayerScreens.h"
#include "app/channels/player/StoredZappingChannels.h"
#include "app/channels/player/TavloMiniPlayerView.h"
#include "app/channels/player/ZappingNeighbours.h"
#include "app/channels/player/ZappingServices.h"
#include "app/shell/drawings/EmptyPosterView.h"
#include "app/shell/player/IPlayerService.h"
#include "app/shell/player/MiniPlayerAdapter.h"
#include "app/shell/presenters/IMiniPlayerView.h"
#include "app/shell/settingsforms/FormScreenServices.h"
#include "app/shell/style/PaletteService.h"
#include "core/data/LocalStore3.h"
#include "core/viewmodels/content/ContentQuery.h"
#include "core/viewmodels/items/ChannelItemViewModel.h"
#include "core/viewmodels/sections/EpisodesViewModel.h"
#include "core/viewmodels/sections/SectionListViewModels.h"
#include "platform/base/Logger.h"
#include "platform/device/calendar/EventStore.h"
#include "platform/di/ServiceCollection.h"
#include "platform/di/ServiceProvider.h"
#include "platform/mvvm/IDialogService.h"
#include "platform/mvvm/TextProvider.h"
#include "platform/ui/images/ImageLoader.h"
#include "player/views/PlayerViewServices.h"

#include <stdexcept>

namespace tavlo {

namespace {

// The channel screens and the guide read their services and colours from process-wide seams;
// they are filled from the container before the first of those screens is built.
void InstallChannelServices(di::ServiceProvider& provider)
{
    channels::ChannelScreenServices services;
    // TryResolve may come back empty, as the checks on the logger factory and palette below show,
    // so a missing service leaves its field unset and registration goes on.
    services.Texts = provider.TryResolve<mvvm::TextProvider>();
    services.Images = provider.TryResolve<ui::ImageLoader>();
    services.Dialogs = provider.TryResolve<mvvm::IDialogService>();
    services.Calendar = provider.TryResolve<device::EventStore>();
    if (auto loggers = provider.TryResolve<base::ILoggerFactory>())
        services.Logger = loggers->CreateLogger("ChannelScreens");
    if (auto palette = provider.TryResolve<shell::PaletteService>()) {
        services.Palette = channels::ChannelPalette::From(*palette);
        // The guide's colours are kept apart from the channel services, so they are set here from
        // the same palette. Without a palette neither is assigned.
        channels::GuideColors::SetCurrent(channels::GuideColors::From(*palette));
    }
    // Films and series without artwork show the application's own empty poster.
    services.MakeEmptyPoster = [] {
        // Each call makes a new poster. The view and the text setter share ownership of it, so the
        // setter stays usable for as long as someone holds it.
        auto poster = std::make_shared<shell::EmptyPosterView>();
        return channels::EmptyPoster{
            poster, [poster](const std::string& text) { poster->SetPosterText(text); }};
    };
    channels::ChannelScreenServices::Install(std::move(services));
}

// The zapping panel's services, looked up in the container when a player screen is built.
void InstallZappingServices(const std::shared_ptr<di::ServiceProvider>& provider)
{
    // The callbacks below are kept by the installed services. A shared pointer in them would keep
    // the container alive for as long as those services are.
    std::weak_ptr<di::ServiceProvider> weak = provider;
    channels::ZappingServices services;
    services.Channels = provider->TryResolve<channels::IZappingChannelSource>();
    // The player is looked up at each call, unlike the channel source, messenger and programmes,
    // which are resolved once here. Callers get null when the container is gone or has no player.
    services.Player = [weak]() -> std::shared_ptr<shell::IPlayerService> {
        auto container = weak.lock();
        return container ? container->TryResolve<shell::IPlayerService>() : nullptr;
    };
    services.Messenger = provider->TryResolve<base::Messenger>();
    services.Programmes = provider->TryResolve<viewmodels::IChannelProgrammeSource>();
    services.MakeItem = [weak]() -> std::shared_ptr<viewmodels::ChannelItemViewModel> {
        auto container = weak.lock();
        return container ? container->TryResolve<viewmodels::ChannelItemViewModel>() : nullptr;
    };
    services.IsLandscape = [weak] {
        auto container = weak.lock();
        auto shape = container ? container->TryResolve<shell::WindowShape>() : nullptr;
        // Both the pointer and the function it points to can be empty; either way the answer is
        // portrait. With a known shape, 1280 by 800 is landscape and a square 800 by 800 is not.
        if (!shape || !*shape)
            return false;
        const auto size = (*shape)();
        return size.width > size.height;
    };
    if (auto loggers = provider->TryResolve<base::ILoggerFactory>())
        services.Logger = loggers->CreateLogger("Zapping");
    channels::ZappingServices::Install(std::move(services));
}

// The application's player views: its own mini player, and the player services they share.
void AddPlayerViews(di::ServiceCollection& services)
{
    // As a singleton this source is shared: InstallZappingServices gives it to the panel and the
    // factory below gives it to ZappingNeighbours, so both work from one object.
    services.AddFactory<channels::IZappingChannelSource>(
        di::Lifetime::LazySingleton, [](di::ServiceProvider& p) {
            return std::make_shared<channels::StoredZappingChannels>(
                p.Resolve<viewmodels::ContentQuery>(), p.Resolve<data::EntryStore>());
        });
    // The desktop's next and previous buttons zap through the same lists as the panel.
    services.AddFactory<player::IAdjacentPlayback>(
        di::Lifetime::LazySingleton, [](di::ServiceProvider& p) {
            // The container owns this service, so it outlives every lookup it makes.
            di::ServiceProvider* provider = &p;
            // The player is fetched through the callback when it is needed, so building this
            // object does not build the player as well.
            return std::make_shared<channels::ZappingNeighbours>(
                p.Resolve<channels::IZappingChannelSource>(),
                [provider] { return provider->TryResolve<shell::IPlayerService>(); },
                *p.Resolve<base::Messenger>(),
                p.Resolve<base::ILoggerFactory>()->CreateLogger("Zapping"));
        });
    services.AddFactory<shell::MiniPlayerViewFactory>(
        di::Lifetime::LazySingleton, [](di::ServiceProvider& p) {
            // The container owns the factory, so it outlives every mini player made here.
            di::ServiceProvider* provider = &p;
            // The singleton is the factory function, not a view: each call with a frame builds a
            // new mini player with a fresh set of player services.
            return std::make_shared<shell::MiniPlayerViewFactory>(
                [provider](ui::Rect frame) -> std::shared_ptr<shell::IMiniPlayerView> {
                    auto view = player::BasePlayerView::Make<channels::TavloMiniPlayerView>(
                        player::PlayerViewServices::From(*provider));
                    // The frame has to be set first, because the next line moves the view into the
                    // adapter and leaves this pointer empty.
                    view->setFrame(frame);
                    return std::make_shared<shell::MiniPlayerAdapter>(std::move(view));
                });
        });
}

// The screens a section opens: a live section with its channel list (and its guide when the
// guide's view model is there), the films and series of a section, a series' episodes.
void RegisterSectionChannelScreens(ui::ViewControllerRegistry& registry)
{
    using viewmodels::LiveChannelsParentViewModel;
    // The callback keeps this pointer, so the registry must stay in place while the live channel
    // screens can be opened. The guide's entry is looked up only when a parent is passed in, which
    // lets AppScreenModules register the guide screens after this function has run.
    const auto* guideScreens = &registry;
    channels::RegisterLiveChannels<LiveChannelsParentViewModel>(
        registry, [guideScreens](const std::shared_ptr<LiveChannelsParentViewModel>& parent) {
            channels::GuideChild child;
            auto guide = parent ? parent->GuideViewModel() : nullptr;
            // A null parent, a parent without a guide view model and a guide without a registered
            // screen all end in the empty child returned below.
            const auto* entry =
                guide ? guideScreens->find(typeid(viewmodels::EPGGridViewModel)) : nullptr;
            if (!entry)
                return child;
            child.Screen = entry->factory(guide);
            // Start does not keep the parent alive while it waits to be called, and does nothing
            // if the parent has gone. Once running, the locked pointer holds the parent until the
            // guide has started.
            std::weak_ptr<LiveChannelsParentViewModel> weak = parent;
            child.Start = [weak]() -> async::Task<void> {
                if (auto shown = weak.lock())
                    co_await shown->StartGuideAsync();
            };
            return child;
        });
    channels::RegisterPosterGrid<viewmodels::FilmListViewModel>(registry);
    channels::RegisterPosterGrid<viewmodels::SeriesListViewModel>(registry);
    channels::RegisterEpisodeList<viewmodels::EpisodesViewModel>(registry);
}

} // namespace

// Calling this registers nothing yet. The work happens when the shell runs the callbacks,
// AddServices before the container is built and RegisterScreens with the finished container.
shell::ScreenModules AppScreenModules()
{
    shell::ScreenModules modules;
    modules.AddServices = [](di::ServiceCollection& services) {
        channels::RegisterGuideServices(services);
        catalogue::AddLibraryHosts(services);
        AddPlayerViews(services);
    };
    modules.RegisterScreens = [](ui::ViewControllerRegistry& registry,
                                 const std::shared_ptr<di::ServiceProvider>& provider) {
        // This comes ahead of the registrations so that channel screens find their services
        // installed, whenever the registry first builds one.
        InstallChannelServices(*provider);
        channels::RegisterChannelScreens(registry);
        RegisterSectionChannelScreens(registry);
        channels::RegisterGuideScreens(registry, channels::GuideScreenServicesFrom(*provider));
        InstallZappingServices(provider);
        std::weak_ptr<di::ServiceProvider> weak = provider;
        channels::RegisterAppPlayerScreens(registry, [weak] {
            auto container = weak.lock();
            // PlayerViewServices::From needs a live container and there is no empty result to hand
            // back, so a screen built too late fails with a clear message. The zapping callbacks
            // can return null or false instead.
            if (!container)
                throw std::logic_error("the player's screens outlived the application's services");
            return player::PlayerViewServices::From(*container);
        });
        // The form services are made from the container separately for this call and the next, so
        // the two registrations do not share one object.
        catalogue::RegisterCatalogueFormScreens(registry, shell::FormScreenServicesFrom(*provider));
        catalogue::RegisterSearchScreens(registry, shell::FormScreenServicesFrom(*provider),
                                         provider);
        catalogue::RegisterLibraryScreens(registry, provider);
    };
    return modules;
}

} // namespace tavlo
