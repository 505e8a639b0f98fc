/*
 * Loads a downloadable item in stages: the missing picture, then the stored download, then the
 * linked record, and last the notices. SetItem joins the download to its live transfer, whose
 * events are posted to the main thread and end in the two OnTransfer handlers. The load and the
 * event callbacks hold the item weakly, so neither a slow lookup nor a running transfer keeps it
 * alive. After each of its own lookups the load takes the item back and checks for cancellation
 * before it writes a result.
 */
#include "core/viewmodels/items/ProgressItemViewModel.h"

#include "core/models/ChannelModelFields.h"
#include "core/models/ProgressEventSourceRecord.h"
#include "core/viewmodels/items/EntityPictures.h"
#include "core/viewmodels/items/TransferLink.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/MainThread.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace tavlo::viewmodels {

namespace {

constexpr const char* kCategory = "ProgressItemViewModel";

// The base and the picture loader need a logger before the constructor body runs, so the factory
// is checked here.
std::shared_ptr<base::ILogger> MakeLogger(const std::shared_ptr<base::ILoggerFactory>& factory)
{
    if (!factory)
        throw std::invalid_argument("ProgressItemViewModel needs a logger factory");
    return factory->CreateLogger(kCategory);
}

} // namespace

ProgressItemViewModel::ProgressItemViewModel(std::shared_ptr<IPictureLookup> lookup,
                                             std::shared_ptr<IChannelModelStore> store,
                                             std::shared_ptr<ITransferRegistry> transfers,
                                             std::shared_ptr<IDownloadLookup> downloads,
                                             std::shared_ptr<ILinkedRecordSource> linkedRecords,
                                             std::shared_ptr<base::ILoggerFactory> loggerFactory)
    : PictureItemViewModel(MakeLogger(loggerFactory)),
      pictures_(std::move(lookup), std::move(store), MakeLogger(loggerFactory)),
      transfers_(std::move(transfers)), downloads_(std::move(downloads)),
      linkedRecords_(std::move(linkedRecords)), logger_(MakeLogger(loggerFactory))
{
    if (!transfers_ || !downloads_ || !linkedRecords_)
        throw std::invalid_argument("ProgressItemViewModel needs a transfer registry, a download "
                                    "lookup and a linked-record "
                                    "source");
}

void ProgressItemViewModel::SetItem(std::shared_ptr<models::DownloadModel> download)
{
    // Stored before the search, so the download is kept even when no live transfer is found. In
    // that case existing subscriptions also stay as they are.
    item_ = std::move(download);
    auto transfer = TransferLink::FindTransfer(*transfers_, item_.get());
    if (!transfer)
        return;
    // Gives an empty pointer when no shared_ptr owns the item, which the next test turns into an
    // exception.
    auto self = std::static_pointer_cast<ProgressItemViewModel>(weak_from_this().lock());
    if (!self)
        throw std::logic_error("a ProgressItemViewModel follows a transfer only when a shared_ptr "
                               "owns it");
    std::weak_ptr<ProgressItemViewModel> weak = self;
    // Transfer events come on the transfer's thread: only hand them to the main thread.
    if (!statusSubscription_.IsActive()) {
        statusSubscription_ = transfer->ValueChanged.Subscribe(
            [weak](models::EventSourceRecord&, std::int32_t state) {
                // The state is copied into the posted task; the sender is not passed on, so the
                // task does not depend on its lifetime.
                async::MainThread::Instance().Post([weak, state] {
                    // Checked again on the main thread: an event posted before Detach may run
                    // after it and must then be dropped.
                    if (auto item = weak.lock(); item && item->statusSubscription_.IsActive())
                        item->OnTransferStatusChanged(state);
                });
            });
    }
    // A transfer that is not a ProgressEventSourceRecord is followed for its status only.
    auto withProgress = std::dynamic_pointer_cast<models::ProgressEventSourceRecord>(transfer);
    if (withProgress && !progressSubscription_.IsActive()) {
        progressSubscription_ = withProgress->ProgressChanged.Subscribe(
            [weak](models::ProgressEventSourceRecord&, const models::TransferProgress& progress) {
                async::MainThread::Instance().Post([weak, progress] {
                    if (auto item = weak.lock(); item && item->progressSubscription_.IsActive())
                        item->OnTransferProgressChanged(progress);
                });
            });
    }
}

std::optional<std::int32_t> ProgressItemViewModel::ItemState() const
{
    if (!item_)
        return std::nullopt;
    return item_->State;
}

void ProgressItemViewModel::Detach()
{
    progressSubscription_.Reset();
    statusSubscription_.Reset();
}

void ProgressItemViewModel::OnTransferStatusChanged(std::int32_t state)
{
    // Writes into the shared DownloadModel, so other holders of the same object see the new state
    // too.
    if (item_)
        item_->State = state;
    RaisePropertyChanged("ItemState");
}

void ProgressItemViewModel::OnTransferProgressChanged(const models::TransferProgress& progress)
{
    // The shown value never moves down, and moves up only past a whole percent (halves to even).
    const double rounded = std::nearbyint(progress.Percentage);
    // From a shown 41.2, a report of 41.4 rounds to 41 and is dropped, while 41.6 rounds to 42 and
    // passes.
    if (progress_ >= rounded)
        return;
    // Keeps the reported value, not the rounded one: 41.6 in that example.
    progress_ = progress.Percentage;
    RaisePropertyChanged("Progress");
}

std::string ProgressItemViewModel::StreamKey() const
{
    if (!Model())
        throw std::logic_error("StreamKey needs the item's model");
    return StreamKeyFor(StreamAddress(*Model()));
}

std::string ProgressItemViewModel::StreamKeyFor(const std::optional<std::string>& streamAddress)
{
    // An absent address gives just "stream:". BaseContentListViewModel builds its removal key from
    // the same pattern, so the two must change together.
    return fmt::format("stream:{}", streamAddress.value_or(""));
}

std::string ProgressItemViewModel::DownloadKeyFor(const base::Guid& modelId)
{
    return modelId.ToString();
}

async::Task<void> ProgressItemViewModel::StartLoadAsync(async::CancellationToken token)
{
    // The shared pointer lives only for this call; LoadAsync receives it as a weak one.
    return LoadAsync(std::static_pointer_cast<ProgressItemViewModel>(shared_from_this()), token);
}

async::Task<void> ProgressItemViewModel::LoadAsync(std::weak_ptr<ProgressItemViewModel> weak,
                                                   async::CancellationToken token)
{
    auto self = co_await EntityPictureLoader::LoadMissingPictureAsync(
        weak, &ProgressItemViewModel::pictures_, token);
    // Without an item there is nobody left to notify, so the load ends silently.
    if (!self)
        co_return;

    // Taken once, so both lookups below use the same model. The download is looked up only for a
    // model with a key and a stream address, and only when no download is set yet.
    const auto model = self->Model();
    if (model && model->Id && StreamAddress(*model) && !StreamAddress(*model)->empty() &&
        !self->item_) {
        // The local copy keeps the service alive while the item is released during the wait.
        auto downloads = self->downloads_;
        self.reset();
        auto download = co_await downloads->GetByKeyAsync(DownloadKeyFor(*model->Id), {});
        self = weak.lock();
        if (!self)
            co_return;
        // The lookup gets an empty token and is not cut short by Stop; this check keeps its late
        // result from being applied.
        async::ThrowIfCancellationRequested(token);
        if (download)
            self->SetItem(std::make_shared<models::DownloadModel>(std::move(*download)));
        else
            self->SetItem(nullptr);
    }

    // Needs only the model's key, so the linked record is loaded with or without a download.
    if (model && model->Id) {
        auto linkedRecords = self->linkedRecords_;
        self.reset();
        auto linked = co_await linkedRecords->GetByIdAsync(*model->Id, {});
        self = weak.lock();
        if (!self)
            co_return;
        async::ThrowIfCancellationRequested(token);
        self->linkedRecord_ = std::move(linked);
    }

    // Loading ends before the notices, and Loaded comes last, so its handlers find every result in
    // place. From here the item is held strongly, which keeps the raw sender pointer valid.
    self->SetIsLoading(false);
    co_await RaisePictureChangesAsync(self);
    co_await self->RaisePropertyChangedAsync("ItemState");
    co_await self->RaisePropertyChangedAsync("Progress");
    co_await self->RaisePropertyChangedAsync("LinkedRecord");
    self->Loaded.Raise(self.get());
}

const mvvm::PropertyRegistry& ProgressItemViewModel::Properties() const
{
    using Vm = ProgressItemViewModel;
    // Built on the first call and shared by all items. It extends the entity item's registry, so
    // the picture members are added here as well.
    static const auto registry =
        mvvm::PropertyRegistry::Extending(BaseEntityItemViewModel::Properties())
            .Add("Details", &Vm::Details, &Vm::SetDetails)
            .Add("LinkedRecord", &Vm::LinkedRecord, &Vm::SetLinkedRecord)
            .Add("Item", &Vm::Item, &Vm::SetItem)
            .Add("ItemState", &Vm::ItemState)
            .Add("IsActive", &Vm::IsActive, &Vm::SetIsActive)
            .Add("Progress", &Vm::Progress, &Vm::SetProgress)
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
