/*
 * Registers how the section screens are built. AddSectionScreens first fills in the shared row
 * services through AddRowServices, then adds a factory per section list through AddSectionList,
 * and last the live channel list, its parent and the episodes screen. The factories resolve what
 * they need when a screen is requested, not while registering, so services such as the gate may be
 * registered later.
 */
#include "core/viewmodels/sections/SectionScreenRegistration.h"

#include "core/data/LocalStore11.h"
#include "core/data/LocalStore3.h"
#include "core/data/ProgrammeStore.h"
#include "core/viewmodels/content/ContentListFactory.h"
#include "core/viewmodels/content/ContentQuery.h"
#include "core/viewmodels/items/ChannelItemViewModel.h"
#include "core/viewmodels/sections/EpisodesViewModel.h"
#include "core/viewmodels/sections/SectionListViewModels.h"
#include "core/viewmodels/stores/OwnerRecordServices.h"
#include "core/viewmodels/stores/StoredChannelProgrammes.h"

namespace tavlo::viewmodels {

namespace {

using di::Lifetime;
using di::ServiceProvider;
using ChannelDataService = LiveChannelListViewModel::ChannelDataService;

// Each registration is skipped when the type is already known, so an application that wants its
// own counter or parent source has to register it before AddSectionScreens runs.
void AddRowServices(di::ServiceCollection& services)
{
    if (!services.Contains<data::OwnerRecordStore>())
        services.AddLazySingleton<data::OwnerRecordStore, data::OwnerRecordStore,
                                  data::DatabaseProvider, data::Mapper>();
    if (!services.Contains<IContentCounter>())
        services.AddLazySingleton<IContentCounter, OwnerItemCounter, data::EntryStore>();
    if (!services.Contains<IParentRecordSource>())
        services.AddLazySingleton<IParentRecordSource, OwnerRecordSource, data::OwnerRecordStore>();
    if (!services.Contains<IChannelProgrammeSource>())
        services.AddLazySingleton<IChannelProgrammeSource, StoredChannelProgrammes,
                                  data::ProgrammeStore>();
    // Transient, unlike the services above, so each resolve gives a separate row object. Its
    // picture address and linked record sources are not registered in this function.
    if (!services.Contains<ChannelItemViewModel>())
        services.AddTransient<ChannelItemViewModel, ChannelItemViewModel, IPictureAddressSource,
                              IChannelProgrammeSource, ILinkedRecordSource>();
}

template <typename TList> void AddSectionList(di::ServiceCollection& services)
{
    services.AddFactory<TList>(Lifetime::Transient, [](ServiceProvider& p) {
        // The braces fill the struct by position: Groups, Parents, Counter. The list's constructor
        // throws if one of them is null.
        SectionListViewModel::Services lists{p.Resolve<data::OwnerRecordStore>(),
                                             p.Resolve<IParentRecordSource>(),
                                             p.Resolve<IContentCounter>()};
        // No content kind is passed: TList is a KindSectionListViewModel, which puts its own kind
        // in front of these arguments. Their order must match the SectionListViewModel
        // constructor.
        return std::make_shared<TList>(
            p.Resolve<app::TextService>(), p.Resolve<base::ILoggerFactory>(),
            p.Resolve<mvvm::NavigationService>(), p.Resolve<IGateService>(),
            p.Resolve<IActionService>(), p.Resolve<IMembershipService>(),
            p.Resolve<app::IStatusSource>(), p.Resolve<mvvm::IDialogService>(), std::move(lists));
    });
}

} // namespace

void SectionScreenRegistration::AddSectionScreens(di::ServiceCollection& services)
{
    AddRowServices(services);
    AddSectionList<KindZeroViewModelF>(services);
    AddSectionList<KindOneViewModelF>(services);
    AddSectionList<KindTwoViewModelF>(services);
    AddSectionList<KindOneSecondaryViewModelF>(services);
    AddSectionList<KindTwoSecondaryViewModelF>(services);
    // Registered as a type of its own because the factory of the live parent screen resolves it;
    // being transient, each parent gets its own list.
    services.AddFactory<LiveChannelListViewModel>(Lifetime::Transient, [](ServiceProvider& p) {
        LiveChannelListViewModel::ChannelServices channels{p.Resolve<ContentQuery>(),
                                                           p.Resolve<ChannelDataService>()};
        return MakeContentList<LiveChannelListViewModel>(p, std::move(channels), p);
    });
    // The list is resolved as required and the guide as optional, which matches the constructor:
    // it throws on a null list but accepts a null guide.
    services.AddFactory<LiveChannelsParentViewModel>(Lifetime::Transient, [](ServiceProvider& p) {
        // The guide is shown when the application registers its view model.
        return std::make_shared<LiveChannelsParentViewModel>(
            p.Resolve<base::ILoggerFactory>(), p.Resolve<mvvm::NavigationService>(),
            p.Resolve<LiveChannelListViewModel>(), p.TryResolve<EPGGridViewModel>());
    });
    services.AddFactory<EpisodesViewModel>(Lifetime::Transient, [](ServiceProvider& p) {
        return MakeContentList<EpisodesViewModel>(p, p.Resolve<ContentQuery>(), p);
    });
}

} // namespace tavlo::viewmodels
