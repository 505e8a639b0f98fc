#pragma once

#include "core/viewmodels/lists/BaseContentListViewModel.h"
#include "core/viewmodels/lists/ListRefreshMessage.h"
#include "platform/async/MainThread.h"
#include "platform/base/Messenger.h"

#include <memory>
#include <utility>

namespace tavlo::viewmodels {

// A content list whose removal takes the item out of the list directly (no reload), with an
// item action and a refresh that the subclass supplies. Every TRefreshMessage on the messenger
// runs the refresh command on the main thread, for the whole life of the view model. Main
// thread only.
template <typename TItem, typename TRefreshMessage = ListRefreshMessage>
class BaseKindViewModelC : public BaseContentListViewModel<TItem> {
public:
    using Base = BaseContentListViewModel<TItem>;
    using typename Base::ItemCommand;
    using typename Base::ItemPtr;

    BaseKindViewModelC(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                       std::shared_ptr<mvvm::NavigationService> navigationService,
                       std::shared_ptr<IRecordingFolderProvider> folderProvider,
                       std::shared_ptr<IFileSuffixProvider> suffixProvider,
                       std::shared_ptr<IRecordingScheduler> recordingScheduler,
                       std::shared_ptr<app::IDownloadSaver> downloadSaver,
                       std::shared_ptr<app::IDownloadReader> downloadReader,
                       std::shared_ptr<IRecordService> changeSource,
                       std::shared_ptr<IOpenService> openService,
                       std::shared_ptr<IRecordService> recordStore,
                       std::shared_ptr<mvvm::IDialogService> dialogService,
                       std::shared_ptr<app::TextService> textService,
                       std::shared_ptr<base::Messenger> messenger,
                       std::shared_ptr<IGateService> gateService,
                       std::shared_ptr<IActionService> actionService,
                       std::shared_ptr<app::DownloadStatusUpdater> statusUpdater = nullptr)
        : Base(std::move(loggerFactory), std::move(navigationService), std::move(folderProvider),
               std::move(suffixProvider), std::move(recordingScheduler), std::move(downloadSaver),
               std::move(downloadReader), std::move(changeSource), std::move(openService),
               std::move(recordStore), std::move(dialogService), std::move(textService),
               std::move(gateService), std::move(actionService), std::move(statusUpdater))
    {
        auto act = [this](ItemPtr item, async::CancellationToken token) {
            return RunItemActionAsync(std::move(item), std::move(token));
        };
        itemActionCommand_ = std::make_shared<ItemCommand>(std::move(act));
        auto refresh = [this] { return RefreshAsync(); };
        refreshCommand_ = std::make_shared<mvvm::AsyncCommand<>>(std::move(refresh));
        auto remove = [this](ItemPtr item, async::CancellationToken token) {
            return RemoveItemAsync(std::move(item), std::move(token));
        };
        this->SetRemoveItemCommand(std::make_shared<ItemCommand>(std::move(remove)));

        // Messages arrive on the publisher's thread; the command runs on the main thread, and
        // only while this view model exists.
        std::weak_ptr<int> alive = alive_;
        auto onMessage = [this, alive](const TRefreshMessage& message) {
            auto onMain = [this, alive, message] {
                if (alive.lock())
                    OnRefreshMessage(message);
            };
            async::MainThread::Instance().Post(std::move(onMain));
        };
        messageToken_ = messenger->template Subscribe<TRefreshMessage>(std::move(onMessage));
    }

    const std::shared_ptr<ItemCommand>& ItemActionCommand() const { return itemActionCommand_; }
    const std::shared_ptr<mvvm::AsyncCommand<>>& RefreshCommand() const { return refreshCommand_; }
    bool HasItems() const { return this->Items().Count() > 0; }

    // Runs on the main thread for every message; by default it runs the refresh command.
    virtual void OnRefreshMessage(const TRefreshMessage&) { refreshCommand_->Execute(); }

    // After a yes: removes the item's record and takes the item out of the list.
    async::Task<void> RemoveItemAsync(ItemPtr item, async::CancellationToken token)
    {
        auto dialogs = this->DialogService();
        auto texts = this->TextService();
        const bool confirmed = co_await ListActions::ConfirmRemovalAsync(
            std::move(dialogs), std::move(texts), async::CancellationToken{});
        if (!confirmed)
            co_return;
        const models::ChannelModel* model = detail::ModelOf(item);
        const auto key = model && model->Id ? *model->Id : base::Guid();
        auto store = this->RecordStore();
        co_await store->RemoveAsync(key, token, false);
        this->Items().Remove(item);
        co_await this->RaisePropertyChangedAsync("HasItems");
    }

    const mvvm::PropertyRegistry& Properties() const override
    {
        static const auto registry =
            mvvm::PropertyRegistry::Extending(Base::Properties())
                .Add("HasItems", &BaseKindViewModelC::HasItems)
                .Add("ItemActionCommand", &BaseKindViewModelC::ItemActionCommand)
                .Add("RefreshCommand", &BaseKindViewModelC::RefreshCommand);
        return registry;
    }

protected:
    virtual async::Task<void> RunItemActionAsync(ItemPtr item, async::CancellationToken token) = 0;
    virtual async::Task<void> RefreshAsync() = 0;

private:
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    base::Subscription messageToken_;
    std::shared_ptr<ItemCommand> itemActionCommand_;
    std::shared_ptr<mvvm::AsyncCommand<>> refreshCommand_;
};

} // namespace tavlo::viewmodels
