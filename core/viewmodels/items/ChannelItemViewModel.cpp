/*
 * Fills a channel item in the background, in a fixed sequence: current programme, next programme,
 * linked record, then the announcements and Loaded. The load holds only a weak reference while a
 * service call is pending and locks it again after each one, so an item that has gone away ends
 * its load silently. The services and the model are held by the load itself, which lets the calls
 * outlive the item.
 */
#include "core/viewmodels/items/ChannelItemViewModel.h"

#include "core/models/ChannelModelFields.h"
#include "core/models/ProgrammeModelFields.h"
#include "core/viewmodels/items/ChannelPictures.h"
#include "core/viewmodels/items/EntityPictures.h"
#include "platform/async/FireAndForget.h"

#include <stdexcept>

namespace tavlo::viewmodels {

namespace {

std::optional<std::string> TitleOf(const std::shared_ptr<models::ProgrammeModel>& programme)
{
    if (!programme)
        return std::nullopt;
    return ProgrammeTitle(*programme);
}

// Moves a found programme to the heap; nothing found becomes a null pointer, which the title
// getters answer with nullopt.
std::shared_ptr<models::ProgrammeModel> Shared(std::optional<models::ProgrammeModel> programme)
{
    if (!programme)
        return nullptr;
    return std::make_shared<models::ProgrammeModel>(std::move(*programme));
}

} // namespace

ChannelItemViewModel::ChannelItemViewModel(std::shared_ptr<IPictureAddressSource> addresses,
                                           std::shared_ptr<IChannelProgrammeSource> guide,
                                           std::shared_ptr<ILinkedRecordSource> linkedRecords)
    : addresses_(std::move(addresses)), guide_(std::move(guide)),
      linkedRecords_(std::move(linkedRecords)), defaultPicture_(kDefaultPicture)
{
    if (!addresses_ || !guide_ || !linkedRecords_)
        throw std::invalid_argument(
            "ChannelItemViewModel needs a picture address, a guide and a linked-record source");
}

std::optional<std::string> ChannelItemViewModel::CurrentProgrammeTitle() const
{
    return TitleOf(current_);
}

std::optional<std::string> ChannelItemViewModel::NextProgrammeTitle() const
{
    return TitleOf(next_);
}

std::string ChannelItemViewModel::Picture() const
{
    return ChannelPictures::Picture(Model(), addresses_->PictureBaseAddress(),
                                    ChannelPictures::KeyEncoding::PercentEncoded);
}

void ChannelItemViewModel::Load()
{
    // The lock fails for an item on the stack or still in its constructor, which is why Load
    // throws there.
    auto self = std::static_pointer_cast<ChannelItemViewModel>(weak_from_this().lock());
    if (!self)
        throw std::logic_error("a ChannelItemViewModel loads only when a shared_ptr owns it");
    async::FireAndForget(LoadAsync(self));
}

async::Task<void> ChannelItemViewModel::LoadAsync(std::weak_ptr<ChannelItemViewModel> weak)
{
    auto self = weak.lock();
    if (!self)
        co_return;
    // Keeps the model of the start for the whole load; a SetModel in the meantime does not alter
    // which channel is queried.
    const auto model = self->Model();
    if (!model)
        throw std::logic_error("a ChannelItemViewModel cannot load without a model");
    auto guide = self->guide_;
    auto linkedRecords = self->linkedRecords_;
    const bool live = models::IsOfKind(*model, models::ContentKind::Live);
    // Dropping the strong reference before the first wait lets the list destroy the item while the
    // call is pending.
    self.reset();

    std::optional<models::ProgrammeModel> current;
    if (live) {
        auto found = co_await guide->GetCurrentProgrammeAsync(GuideKey(*model), {});
        current = std::move(found);
    }
    self = weak.lock();
    if (!self)
        co_return;
    // For a channel that is not live this stores null, which clears a programme left by an earlier
    // load.
    self->SetCurrentProgramme(Shared(std::move(current)));
    self.reset();

    std::optional<models::ProgrammeModel> next;
    if (live) {
        auto found = co_await guide->GetNextProgrammeAsync(GuideKey(*model), {});
        next = std::move(found);
    }
    self = weak.lock();
    if (!self)
        co_return;
    self->SetNextProgramme(Shared(std::move(next)));
    self.reset();

    // Runs for channels of every kind, live or not; a model without an id asks with the empty
    // Guid.
    auto linked = co_await linkedRecords->GetByIdAsync(model->Id.value_or(base::Guid::Empty()), {});
    self = weak.lock();
    if (!self)
        co_return;
    // Written straight to the field, so the change is announced below together with the titles.
    self->linkedRecord_ = std::move(linked);

    // The titles are computed from the programmes, whose setters announce only their own names, so
    // they need their own announcements. The item stays locked from here to Loaded.
    co_await self->RaisePropertyChangedAsync("CurrentProgrammeTitle");
    co_await self->RaisePropertyChangedAsync("NextProgrammeTitle");
    co_await self->RaisePropertyChangedAsync("LinkedRecord");
    self->Loaded.Raise(self.get());
}

const mvvm::PropertyRegistry& ChannelItemViewModel::Properties() const
{
    using Vm = ChannelItemViewModel;
    static const auto registry =
        mvvm::PropertyRegistry::Extending(BaseEntityItemViewModel::Properties())
            .Add("CurrentProgramme", &Vm::CurrentProgramme, &Vm::SetCurrentProgramme)
            .Add("NextProgramme", &Vm::NextProgramme, &Vm::SetNextProgramme)
            .Add("CurrentProgrammeTitle", &Vm::CurrentProgrammeTitle)
            .Add("NextProgrammeTitle", &Vm::NextProgrammeTitle)
            .Add("LinkedRecord", &Vm::LinkedRecord, &Vm::SetLinkedRecord)
            .Add("DefaultPicture", &Vm::DefaultPicture)
            .Add("Extra", &Vm::Extra, &Vm::SetExtra)
            .Add("Picture", &Vm::Picture);
    return registry;
}

} // namespace tavlo::viewmodels
