#pragma once

#include "core/models/DownloadModelFields.h"
#include "core/viewmodels/items/DownloadHolder.h"
#include "core/viewmodels/lists/ListEngine.h"
#include "core/viewmodels/screens/RecordingServices.h"
#include "core/viewmodels/screens/ScreenParameter.h"
#include "core/viewmodels/stores/RecordService.h"
#include "platform/base/Redaction.h"
#include "platform/mvvm/ViewModel.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace tavlo::viewmodels {

// The base of the screens that list downloads. TItem holds a download through `Item()`; the
// subclass fills the list. The list follows the download store from Prepare on, with exactly
// one attachment however often the screen appears, and stops following it when the screen is
// hidden; it loads each time the screen appears. TServiceA and TServiceB are kept for the
// subclass. Main thread only.
template <typename TItem, typename TServiceA = void, typename TServiceB = void>
class BaseKindViewModelE : public mvvm::ParameterViewModel<std::optional<ScreenParameter>> {
public:
    using ItemPtr = std::shared_ptr<TItem>;
    using Base = mvvm::ParameterViewModel<std::optional<ScreenParameter>>;

    BaseKindViewModelE(std::shared_ptr<IRecordService> downloadStore,
                       std::shared_ptr<ITransferManager> transferManager,
                       std::shared_ptr<IRecordingScheduler> recordingScheduler,
                       std::shared_ptr<base::ILoggerFactory> loggerFactory,
                       std::shared_ptr<mvvm::NavigationService> navigationService,
                       std::shared_ptr<TServiceA> subclassServiceA,
                       std::shared_ptr<TServiceB> subclassServiceB)
        : Base(std::move(loggerFactory), std::move(navigationService)),
          downloadStore_(std::move(downloadStore)), transferManager_(std::move(transferManager)),
          recordingScheduler_(std::move(recordingScheduler)),
          subclassServiceA_(std::move(subclassServiceA)),
          subclassServiceB_(std::move(subclassServiceB))
    {}

    const std::optional<ScreenParameter>& Parameter() const { return parameter_; }
    void SetParameter(std::optional<ScreenParameter> parameter)
    {
        parameter_ = std::move(parameter);
    }
    mvvm::ObservableCollection<ItemPtr>& Items() { return list_.Items(); }
    const mvvm::ObservableCollection<ItemPtr>& Items() const { return list_.Items(); }
    bool HasItems() const { return list_.HasItems(); }
    bool StateFlag() const { return stateFlag_; }
    void SetStateFlag(bool value) { this->SetProperty(stateFlag_, value, "StateFlag"); }

    using Base::Prepare;
    void Prepare(std::optional<ScreenParameter> parameter) override
    {
        parameter_ = std::move(parameter);
        AttachChangeHandler();
    }

    // At most one attachment is ever in force, so each change loads once and one detach ends
    // the loads.
    void AttachChangeHandler()
    {
        list_.AttachOnce(*downloadStore_, *this, &BaseKindViewModelE::OnDownloadsChanged);
    }
    void DetachChangeHandler() { list_.Detach(); }
    bool IsChangeHandlerAttached() const { return list_.IsAttached(); }

    void StartLoading()
    {
        List::Start(weak_from_this().lock(), LoadDownloadsAsync(), this->Logger());
    }
    void OnDownloadsChanged() { StartLoading(); }

    void ViewAppearing() override
    {
        Base::ViewAppearing();
        AttachChangeHandler();
        StartLoading();
    }
    void ViewDisappeared() override
    {
        Base::ViewDisappeared();
        DetachChangeHandler();
    }
    void ViewDestroy(mvvm::ViewFinishing viewFinishing) override
    {
        Base::ViewDestroy(viewFinishing);
        DetachChangeHandler();
    }

    // Cancels a transfer that is still under way (through the scheduler for a recording), then
    // deletes the download's file, then removes the record of a download that has ended. The
    // transfer goes first so it cannot write the file again after it was deleted. A file that
    // cannot be deleted is logged and the record still goes: the user asked for the entry to go,
    // and keeping it would only fail the same way on every later try. The list follows through
    // the store's change event.
    async::Task<void> RemoveDownloadAsync(ItemPtr item)
    {
        const models::DownloadModel* held = detail::DownloadOf(*item);
        if (held == nullptr)
            throw std::invalid_argument("RemoveDownloadAsync: the item holds no download");
        const models::DownloadModel download = *held;
        const auto state = static_cast<std::uint32_t>(download.State);
        if (state <= 2) {
            const auto& address = SourceAddress(download);
            if (address && !address->empty()) {
                if (download.HasSchedule())
                    recordingScheduler_->Cancel(*address);
                else
                    transferManager_->Cancel(*address);
            }
        }

        const auto& path = FilePath(download);
        if (path && !path->empty())
            DeleteDownloadFile(*path);

        if (state > 2 && state <= 5 && download.Id) {
            auto store = downloadStore_;
            const auto key = *download.Id;
            async::CancellationToken none;
            co_await store->RemoveAsync(key, std::move(none), false);
        }
        co_await this->RaisePropertyChangedAsync("HasItems");
    }

    const mvvm::PropertyRegistry& Properties() const override
    {
        static const auto registry = mvvm::PropertyRegistry::Extending(Base::Properties())
                                         .Add("HasItems", &BaseKindViewModelE::HasItems)
                                         .Add("StateFlag", &BaseKindViewModelE::StateFlag,
                                              &BaseKindViewModelE::SetStateFlag);
        return registry;
    }

protected:
    // Fills Items with the subclass's downloads.
    virtual async::Task<void> LoadDownloadsAsync() = 0;

    const std::shared_ptr<IRecordService>& DownloadStore() const { return downloadStore_; }
    const std::shared_ptr<ITransferManager>& TransferManager() const { return transferManager_; }
    const std::shared_ptr<IRecordingScheduler>& RecordingScheduler() const
    {
        return recordingScheduler_;
    }
    const std::shared_ptr<TServiceA>& SubclassServiceA() const { return subclassServiceA_; }
    const std::shared_ptr<TServiceB>& SubclassServiceB() const { return subclassServiceB_; }

private:
    using List = ListEngine<ItemPtr>;

    // A missing file is no failure: the download may never have written one.
    void DeleteDownloadFile(const std::string& path)
    {
        std::error_code error;
        std::filesystem::remove(std::filesystem::path(path), error);
        if (error)
            this->Logger()->Warning("Could not delete the download's file {}: {}",
                                    base::RedactText(path), error.message());
    }

    std::shared_ptr<IRecordService> downloadStore_;
    std::shared_ptr<ITransferManager> transferManager_;
    std::shared_ptr<IRecordingScheduler> recordingScheduler_;
    std::shared_ptr<TServiceA> subclassServiceA_;
    std::shared_ptr<TServiceB> subclassServiceB_;
    std::optional<ScreenParameter> parameter_;
    List list_;
    bool stateFlag_ = false;
};

} // namespace tavlo::viewmodels
