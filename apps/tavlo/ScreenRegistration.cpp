#include "ScreenRegistration.h"

#include "app/catalogue/CatalogueFormScreens.h"
#include "app/catalogue/LibraryScreens.h"
#include "app/catalogue/SearchScreens.h"
#include "app/channels/ChannelScreenServices.h"
#include "app/channels/ChannelScreens.h"
#include "app/channels/guide/GuideColors.h"
#include "app/channels/guide/GuideScreens.h"
#include "app/shell/drawings/EmptyPosterView.h"
#include "app/shell/settingsforms/FormScreenServices.h"
#include "app/shell/style/PaletteService.h"
#include "core/viewmodels/sections/EpisodesViewModel.h"
#include "core/viewmodels/sections/SectionListViewModels.h"
#include "platform/base/Logger.h"
#include "platform/di/ServiceCollection.h"
#include "platform/di/ServiceProvider.h"
#include "platform/mvvm/IDialogService.h"
#include "platform/mvvm/TextProvider.h"
#include "platform/ui/images/ImageLoader.h"

namespace tavlo {

namespace {

// The channel screens and the guide read their services and colours from process-wide seams;
// they are filled from the container before the first of those screens is built.
void InstallChannelServices(di::ServiceProvider& provider)
{
    channels::ChannelScreenServices services;
    services.Texts = provider.TryResolve<mvvm::TextProvider>();
    services.Images = provider.TryResolve<ui::ImageLoader>();
    services.Dialogs = provider.TryResolve<mvvm::IDialogService>();
    if (auto loggers = provider.TryResolve<base::ILoggerFactory>())
        services.Logger = loggers->CreateLogger("ChannelScreens");
    if (auto palette = provider.TryResolve<shell::PaletteService>()) {
        services.Palette = channels::ChannelPalette{
            palette->TextColor().ToColor(), palette->TintColor().ToColor(),
            palette->SubtitleColor().ToColor(), palette->SecondaryColor().ToColor(),
            palette->BackgroundColor().ToColor()};
        channels::GuideColors colors;
        colors.BackgroundColor = palette->BackgroundColor().ToColor();
        colors.TextColor = palette->TextColor().ToColor();
        colors.SubtitleColor = palette->SubtitleColor().ToColor();
        colors.SecondaryColor = palette->SecondaryColor().ToColor();
        colors.AccentColor = palette->AccentColor().ToColor();
        channels::GuideColors::SetCurrent(colors);
    }
    // Films and series without artwork show the application's own empty poster.
    services.MakeEmptyPoster = [] {
        auto poster = std::make_shared<shell::EmptyPosterView>();
        return channels::EmptyPoster{
            poster, [poster](const std::string& text) { poster->SetPosterText(text); }};
    };
    channels::ChannelScreenServices::Install(std::move(services));
}

// The screens a section opens: a live section with its channel list (and its guide when the
// guide's view model is there), the films and series of a section, a series' episodes.
void RegisterSectionChannelScreens(ui::ViewControllerRegistry& registry)
{
    using viewmodels::LiveChannelsParentViewModel;
    const auto* guideScreens = &registry;
    channels::RegisterLiveChannels<LiveChannelsParentViewModel>(
        registry, [guideScreens](const std::shared_ptr<LiveChannelsParentViewModel>& parent) {
            channels::GuideChild child;
            auto guide = parent ? parent->GuideViewModel() : nullptr;
            const auto* entry =
                guide ? guideScreens->find(typeid(viewmodels::EPGGridViewModel)) : nullptr;
            if (!entry)
                return child;
            child.Screen = entry->factory(guide);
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

shell::ScreenModules AppScreenModules()
{
    shell::ScreenModules modules;
    modules.AddServices = [](di::ServiceCollection& services) {
        channels::RegisterGuideServices(services);
        catalogue::AddLibraryHosts(services);
    };
    modules.RegisterScreens = [](ui::ViewControllerRegistry& registry,
                                 const std::shared_ptr<di::ServiceProvider>& provider) {
        InstallChannelServices(*provider);
        channels::RegisterChannelScreens(registry);
        RegisterSectionChannelScreens(registry);
        channels::RegisterGuideScreens(registry, channels::GuideScreenServicesFrom(*provider));
        catalogue::RegisterCatalogueFormScreens(registry, shell::FormScreenServicesFrom(*provider));
        catalogue::RegisterSearchScreens(registry, shell::FormScreenServicesFrom(*provider),
                                         provider);
        catalogue::RegisterLibraryScreens(registry, provider);
    };
    return modules;
}

} // namespace tavlo
