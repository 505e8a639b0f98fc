#pragma once

#include "core/models/ChannelModel.h"
#include "core/models/DownloadModel.h"
#include "core/viewmodels/items/IPictureAddressSource.h"
#include "core/viewmodels/items/ITransferRegistry.h"
#include "platform/base/Subscription.h"
#include "platform/mvvm/NotifyObject.h"

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tavlo::viewmodels {

// An entry of a downloads list: a playlist item (for its picture) with its download, whose state
// follows the live transfer until Release. Transfer events arrive on the transfer's thread and
// are applied on the main thread; everything else is main-thread only.
class ItemObserver : public mvvm::NotifyObject, public std::enable_shared_from_this<ItemObserver> {
public:
    ItemObserver(std::shared_ptr<IPictureAddressSource> addresses,
                 std::shared_ptr<ITransferRegistry> transfers);

    // A new observer of `download`, attached to its transfer when one runs.
    static std::shared_ptr<ItemObserver> Create(std::shared_ptr<models::ChannelModel> model,
                                                std::any tag,
                                                std::shared_ptr<models::DownloadModel> download,
                                                std::shared_ptr<IPictureAddressSource> addresses,
                                                std::shared_ptr<ITransferRegistry> transfers);

    // Stops following the transfer; assigning Item attaches again.
    void Release();
    bool IsAttached() const { return statusSubscription_.IsActive(); }

    const std::any& Tag() const { return tag_; }
    void SetTag(std::any tag) { tag_ = std::move(tag); }
    const std::shared_ptr<models::ChannelModel>& Model() const { return model_; }
    void SetModel(std::shared_ptr<models::ChannelModel> model) { model_ = std::move(model); }
    const std::shared_ptr<models::DownloadModel>& Item() const { return item_; }
    // Follows the download's transfer unless one is followed already. Needs the observer to be
    // owned by a std::shared_ptr.
    void SetItem(std::shared_ptr<models::DownloadModel> download);
    std::optional<std::int32_t> ItemState() const;
    const std::string& DefaultPicture() const { return defaultPicture_; }
    std::string Picture() const;

    // The transfer's status handler, on the main thread.
    void OnTransferStatusChanged(std::int32_t state);

    const mvvm::PropertyRegistry& Properties() const override;

private:
    base::Subscription statusSubscription_;
    std::shared_ptr<IPictureAddressSource> addresses_;
    std::shared_ptr<ITransferRegistry> transfers_;
    std::any tag_;
    std::shared_ptr<models::ChannelModel> model_;
    std::shared_ptr<models::DownloadModel> item_;
    std::string defaultPicture_;
};

} // namespace tavlo::viewmodels
