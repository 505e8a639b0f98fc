/*
 * Keeps a download entry's state in step with its running transfer. SetItem looks the transfer up
 * in the registry and subscribes to it; each event is posted to the main thread, where
 * OnTransferStatusChanged writes the state into the download and announces ItemState. The
 * subscription doubles as the attached flag: Release clears it, and events still queued at that
 * point are then ignored.
 */
#include "core/viewmodels/items/ItemObserver.h"

#include "core/viewmodels/items/ChannelPictures.h"
#include "core/viewmodels/items/EntityPictures.h"
#include "core/viewmodels/items/TransferLink.h"
#include "platform/async/MainThread.h"

#include <stdexcept>

namespace tavlo::viewmodels {

ItemObserver::ItemObserver(std::shared_ptr<IPictureAddressSource> addresses,
                           std::shared_ptr<ITransferRegistry> transfers)
    : addresses_(std::move(addresses)), transfers_(std::move(transfers)),
      defaultPicture_(kDefaultPicture)
{
    if (!addresses_ || !transfers_)
        throw std::invalid_argument("ItemObserver needs a picture address and a transfer registry");
}

std::shared_ptr<ItemObserver> ItemObserver::Create(std::shared_ptr<models::ChannelModel> model,
                                                   std::any tag,
                                                   std::shared_ptr<models::DownloadModel> download,
                                                   std::shared_ptr<IPictureAddressSource> addresses,
                                                   std::shared_ptr<ITransferRegistry> transfers)
{
    // SetItem may need weak_from_this, which works only once a shared_ptr owns the observer, so
    // the download is set here and not in the constructor.
    auto observer = std::make_shared<ItemObserver>(std::move(addresses), std::move(transfers));
    observer->SetModel(std::move(model));
    observer->SetTag(std::move(tag));
    observer->SetItem(std::move(download));
    return observer;
}

void ItemObserver::Release()
{
    statusSubscription_.Reset();
}

void ItemObserver::SetItem(std::shared_ptr<models::DownloadModel> download)
{
    item_ = std::move(download);
    auto transfer = TransferLink::FindTransfer(*transfers_, item_.get());
    // The download is replaced even when this returns early. An active subscription is kept, so
    // following another download's transfer takes a Release before SetItem.
    if (!transfer || statusSubscription_.IsActive())
        return;
    // The handler holds a weak pointer so that the subscription does not keep the observer alive.
    // For an object no shared_ptr owns, weak_from_this gives an expired pointer, which is refused
    // before subscribing.
    std::weak_ptr<ItemObserver> weak = weak_from_this();
    if (weak.expired())
        throw std::logic_error("an ItemObserver follows a transfer only when a shared_ptr owns it");
    // Transfer events come on the transfer's thread: only hand them to the main thread.
    statusSubscription_ =
        transfer->ValueChanged.Subscribe([weak](models::EventSourceRecord&, std::int32_t state) {
            async::MainThread::Instance().Post([weak, state] {
                // Checked when the posted call runs, not when the event arrives, because the
                // observer may be released or destroyed in between.
                if (auto observer = weak.lock(); observer && observer->IsAttached())
                    observer->OnTransferStatusChanged(state);
            });
        });
}

std::optional<std::int32_t> ItemObserver::ItemState() const
{
    if (!item_)
        return std::nullopt;
    return item_->State;
}

std::string ItemObserver::Picture() const
{
    // The base address is asked for on each call, so a changed setting shows at the next read.
    return ChannelPictures::Picture(model_, addresses_->PictureBaseAddress(),
                                    ChannelPictures::KeyEncoding::AsIs);
}

void ItemObserver::OnTransferStatusChanged(std::int32_t state)
{
    // The state is written before the notification because ItemState reads it back from the
    // download: after an event with state 3, a listener that reads ItemState gets 3.
    if (item_)
        item_->State = state;
    RaisePropertyChanged("ItemState");
}

const mvvm::PropertyRegistry& ItemObserver::Properties() const
{
    using Vm = ItemObserver;
    // Built once and shared by all observers. ItemState, DefaultPicture and Picture are registered
    // with a getter only.
    static const auto registry = mvvm::PropertyRegistry::Extending(NotifyObject::Properties())
                                     .Add("Tag", &Vm::Tag, &Vm::SetTag)
                                     .Add("Model", &Vm::Model, &Vm::SetModel)
                                     .Add("Item", &Vm::Item, &Vm::SetItem)
                                     .Add("ItemState", &Vm::ItemState)
                                     .Add("DefaultPicture", &Vm::DefaultPicture)
                                     .Add("Picture", &Vm::Picture);
    return registry;
}

} // namespace tavlo::viewmodels
