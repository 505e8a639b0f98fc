#pragma once

#include "core/models/DownloadModel.h"
#include "core/models/TransferProgress.h"
#include "core/viewmodels/items/EntityPictureLoader.h"
#include "core/viewmodels/items/ITransferRegistry.h"
#include "core/viewmodels/items/ItemDetails.h"
#include "core/viewmodels/items/PictureItemViewModel.h"
#include "core/viewmodels/stores/IDownloadLookup.h"
#include "core/viewmodels/stores/ILinkedRecordSource.h"
#include "platform/async/Cancellation.h"
#include "platform/base/Event.h"
#include "platform/base/Subscription.h"

#include <any>
#include <memory>
#include <optional>
#include <string>

namespace tavlo::viewmodels {

// A content-list item that can be downloaded. Besides the picture load of the entity item it
// finds the item's stored download, follows the state and percentage of its live transfer, and
// loads the record linked to the item. Transfer events arrive on the transfer's thread and are
// applied on the main thread; everything else is main-thread only.
class ProgressItemViewModel : public PictureItemViewModel {
public:
    ProgressItemViewModel(std::shared_ptr<IPictureLookup> lookup,
                          std::shared_ptr<IChannelModelStore> store,
                          std::shared_ptr<ITransferRegistry> transfers,
                          std::shared_ptr<IDownloadLookup> downloads,
                          std::shared_ptr<ILinkedRecordSource> linkedRecords,
                          std::shared_ptr<base::ILoggerFactory> loggerFactory);

    const std::any& LinkedRecord() const { return linkedRecord_; }
    void SetLinkedRecord(std::any record) { linkedRecord_ = std::move(record); }

    const std::shared_ptr<models::DownloadModel>& Item() const { return item_; }
    // Stores the download and follows its live transfer, unless the item already follows one
    // (Detach first to follow another). Needs the item to be owned by a std::shared_ptr.
    void SetItem(std::shared_ptr<models::DownloadModel> download);
    // The download's state, absent without a download.
    std::optional<std::int32_t> ItemState() const;
    // Stops following the transfer; the download stays.
    void Detach();
    bool IsAttached() const { return statusSubscription_.IsActive(); }

    double Progress() const { return progress_; }
    void SetProgress(double value) { progress_ = value; }

    // The key of the item's stream; needs a model.
    std::string StreamKey() const;
    static std::string StreamKeyFor(const std::optional<std::string>& streamAddress);
    // The key under which the download of an item with this key is filed.
    static std::string DownloadKeyFor(const base::Guid& modelId);

    // The transfer handlers, on the main thread.
    void OnTransferStatusChanged(std::int32_t state);
    void OnTransferProgressChanged(const models::TransferProgress& progress);

    const mvvm::PropertyRegistry& Properties() const override;

protected:
    async::Task<void> StartLoadAsync(async::CancellationToken token) override;

private:
    static async::Task<void> LoadAsync(std::weak_ptr<ProgressItemViewModel> weak,
                                       async::CancellationToken token);

    base::Subscription statusSubscription_;
    base::Subscription progressSubscription_;
    EntityPictureLoader pictures_;
    std::shared_ptr<ITransferRegistry> transfers_;
    std::shared_ptr<IDownloadLookup> downloads_;
    std::shared_ptr<ILinkedRecordSource> linkedRecords_;
    std::shared_ptr<base::ILogger> logger_;
    std::any linkedRecord_;
    std::shared_ptr<models::DownloadModel> item_;
    double progress_ = 0.0;
};

} // namespace tavlo::viewmodels
