/*
 * Connects the picture loader to an item's life on screen: the base class asks for a load, the
 * loader works through a weak reference, and the item is updated only if it is handed back. After
 * that the order is fixed: loading ends, the picture members are announced, Loaded is raised.
 */
#include "core/viewmodels/items/EntityItemViewModel.h"

#include "core/models/ChannelModelFields.h"
#include "core/viewmodels/items/EntityPictures.h"
#include "platform/async/FireAndForget.h"

#include <stdexcept>

namespace tavlo::viewmodels {

namespace {

// Also the null check for the constructor: it runs while the base class's argument is evaluated,
// so a missing factory throws before any part of the item is built.
std::shared_ptr<base::ILogger> MakeLogger(const std::shared_ptr<base::ILoggerFactory>& factory)
{
    if (!factory)
        throw std::invalid_argument("EntityItemViewModel needs a logger factory");
    return factory->CreateLogger("EntityItemViewModel");
}

} // namespace

EntityItemViewModel::EntityItemViewModel(std::shared_ptr<IPictureLookup> lookup,
                                         std::shared_ptr<IChannelModelStore> store,
                                         std::shared_ptr<base::ILoggerFactory> loggerFactory)
    : PictureItemViewModel(MakeLogger(loggerFactory)),
      pictures_(std::move(lookup), std::move(store), MakeLogger(loggerFactory)),
      logger_(MakeLogger(loggerFactory))
{}

// Throws std::bad_weak_ptr for an item no shared_ptr owns. The pointer turns into a weak one on
// the call, so the load does not keep the item alive.
async::Task<void> EntityItemViewModel::StartLoadAsync(async::CancellationToken token)
{
    return LoadAsync(std::static_pointer_cast<EntityItemViewModel>(shared_from_this()), token);
}

async::Task<void> EntityItemViewModel::LoadAsync(std::weak_ptr<EntityItemViewModel> weak,
                                                 async::CancellationToken token)
{
    // The loader is named by a member pointer, so it is reached through the item once that is
    // locked. A null result ends the load with no change and no Loaded.
    auto self = co_await EntityPictureLoader::LoadMissingPictureAsync(
        std::move(weak), &EntityItemViewModel::pictures_, token);
    if (!self)
        co_return;
    self->SetIsLoading(false);
    co_await RaisePictureChangesAsync(self);
    self->Loaded.Raise(self.get());
}

const mvvm::PropertyRegistry& EntityItemViewModel::Properties() const
{
    using Vm = EntityItemViewModel;
    // Extends the registry of BaseEntityItemViewModel, not that of the direct base
    // PictureItemViewModel, so the picture members are listed here.
    static const auto registry =
        mvvm::PropertyRegistry::Extending(BaseEntityItemViewModel::Properties())
            .Add("Details", &Vm::Details, &Vm::SetDetails)
            .Add("IsActive", &Vm::IsActive, &Vm::SetIsActive)
            .Add("IsLoading", &Vm::IsLoading)
            .Add("HasPicture", &Vm::HasPicture)
            .Add("HasSecondaryPictures", &Vm::HasSecondaryPictures)
            .Add("DisplayTitle", &Vm::DisplayTitle)
            .Add("Picture", &Vm::Picture)
            .Add("SecondaryPicture", &Vm::SecondaryPicture)
            .Add("SecondaryPictureOrNone", &Vm::SecondaryPictureOrNone);
    return registry;
}

} // namespace tavlo::viewmodels
