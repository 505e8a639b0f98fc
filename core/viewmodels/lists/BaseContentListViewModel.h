#pragma once

#include "core/app/texts/TextService.h"
#include "core/viewmodels/items/ItemModel.h"
#include "core/viewmodels/lists/BaseScreenViewModel.h"
#include "core/viewmodels/lists/ListActions.h"
#include "core/viewmodels/lists/ListEngine.h"
#include "core/viewmodels/lists/ListServices.h"
#include "core/viewmodels/lists/OpenRequest.h"
#include "core/viewmodels/screens/ScreenParameter.h"
#include "core/viewmodels/stores/RecordService.h"
#include "platform/mvvm/AsyncCommand.h"
#include "platform/mvvm/IDialogService.h"

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavlo::viewmodels {

// The base of the list screens of the three content kinds. TItem shows one channel model
// through `Model()`. The subclass loads the items of its kind; this class publishes them,
// reloads whenever the change source reports a change (from Prepare until the view is
// destroyed), opens an item through the open service, removes an item after confirmation and
// runs the two guarded actions. Of overlapping loads only the latest publishes. Main thread
// only.
template <typename TItem>
class BaseContentListViewModel : public BaseScreenViewModel<std::optional<ScreenParameter>> {
public:
    using ItemPtr = std::shared_ptr<TItem>;
    using ItemCommand = mvvm::AsyncCommand<ItemPtr>;
    using Base = BaseScreenViewModel<std::optional<ScreenParameter>>;

    static constexpr const char* kRemovedStreamKeyPattern = "stream:{}";

    BaseContentListViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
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
                             std::shared_ptr<IGateService> gateService,
                             std::shared_ptr<IActionService> actionService,
                             std::shared_ptr<app::DownloadStatusUpdater> statusUpdater = nullptr)
        : Base(std::move(loggerFactory), std::move(navigationService), std::move(folderProvider),
               std::move(suffixProvider), std::move(recordingScheduler), std::move(downloadSaver),
               std::move(downloadReader), std::move(statusUpdater)),
          services_{std::move(changeSource),  std::move(openService), std::move(recordStore),
                    std::move(dialogService), std::move(textService), std::move(actionService),
                    std::move(gateService)}
    {
        auto open = [this](ItemPtr item, async::CancellationToken token) {
            return OpenItemAsync(std::move(item), std::move(token));
        };
        itemSelectedCommand_ = std::make_shared<ItemCommand>(std::move(open));
        auto remove = [this](ItemPtr item, async::CancellationToken token) {
            return RemoveItemAsync(std::move(item), std::move(token));
        };
        removeItemCommand_ = std::make_shared<ItemCommand>(std::move(remove));
    }

    const std::optional<ScreenParameter>& Parameter() const { return parameter_; }
    void SetParameter(std::optional<ScreenParameter> parameter)
    {
        parameter_ = std::move(parameter);
    }

    // The display name of the section the list was opened with; none without one.
    std::optional<std::string> SectionTitle() const
    {
        return parameter_ ? parameter_->Title : std::nullopt;
    }

    mvvm::ObservableCollection<ItemPtr>& Items() { return list_.Items(); }
    const mvvm::ObservableCollection<ItemPtr>& Items() const { return list_.Items(); }
    const std::shared_ptr<ItemCommand>& ItemSelectedCommand() const { return itemSelectedCommand_; }
    const std::shared_ptr<ItemCommand>& RemoveItemCommand() const { return removeItemCommand_; }
    void SetRemoveItemCommand(std::shared_ptr<ItemCommand> command)
    {
        removeItemCommand_ = std::move(command);
    }

    using Base::Prepare;
    // Keeps the parameter and starts following the change source (once, however often this
    // runs).
    void Prepare(std::optional<ScreenParameter> parameter) override
    {
        parameter_ = std::move(parameter);
        list_.AttachOnce(*services_.ChangeSource, *this,
                         &BaseContentListViewModel::OnRecordsChanged);
    }
    void DetachChangeHandler() { list_.Detach(); }
    bool IsChangeHandlerAttached() const { return list_.IsAttached(); }

    void ViewDestroy(mvvm::ViewFinishing viewFinishing) override
    {
        Base::ViewDestroy(viewFinishing);
        DetachChangeHandler();
    }

    // The first load; the list is not emptied before it.
    async::Task<void> InitializeAsync() override
    {
        co_await Base::InitializeAsync();
        co_await PublishLoadAsync(List::AtStart::KeepItems);
    }

    // Empties the list and loads it again without waiting; a failure is logged.
    void Reload()
    {
        List::Start(weak_from_this().lock(), PublishLoadAsync(List::AtStart::EmptyList),
                    this->Logger());
    }
    void OnRecordsChanged() { Reload(); }

    virtual async::Task<void> OpenItemAsync(ItemPtr item, async::CancellationToken token)
    {
        OpenRequest request;
        if (parameter_)
            request.Parameter = *parameter_;
        const models::ChannelModel* model = detail::ModelOf(item);
        if (model)
            request.Model = *model;
        request.Address = OpenRequest::AddressOf(model);
        auto open = services_.OpenService;
        co_await open->OpenAsync(std::move(request), std::move(token));
    }

    // After a yes: removes the item's record, runs the second action for its stream, and
    // reloads the list.
    async::Task<void> RemoveItemAsync(ItemPtr item, async::CancellationToken token)
    {
        auto dialogs = services_.DialogService;
        auto texts = services_.TextService;
        const bool confirmed = co_await ListActions::ConfirmRemovalAsync(
            std::move(dialogs), std::move(texts), async::CancellationToken{});
        if (!confirmed)
            co_return;
        co_await BeforeRemoveAsync(item);
        const models::ChannelModel* model = detail::ModelOf(item);
        const auto key = model && model->Id ? *model->Id : base::Guid();
        const auto address = model ? StreamAddress(*model).value_or("") : std::string();
        auto store = services_.RecordStore;
        auto actions = services_.ActionService;
        co_await store->RemoveAsync(key, token, false);
        auto streamKey = fmt::format(fmt::runtime(kRemovedStreamKeyPattern), address);
        co_await actions->SecondActionAsync(std::move(streamKey), token);
        co_await PublishLoadAsync(List::AtStart::EmptyList);
    }

    async::Task<void> RunFirstActionAsync(std::string key)
    {
        co_await ListActions::RunFirstActionAsync(services_.GateService, services_.ActionService,
                                                  services_.DialogService, services_.TextService,
                                                  std::move(key));
    }

    async::Task<void> RunSecondActionAsync(std::string key)
    {
        co_await ListActions::RunSecondActionAsync(services_.GateService, services_.ActionService,
                                                   std::move(key));
    }

    const mvvm::PropertyRegistry& Properties() const override
    {
        static const auto registry =
            mvvm::PropertyRegistry::Extending(Base::Properties())
                .Add("ItemSelectedCommand", &BaseContentListViewModel::ItemSelectedCommand)
                .Add("RemoveItemCommand", &BaseContentListViewModel::RemoveItemCommand);
        return registry;
    }

protected:
    using List = ListEngine<ItemPtr>;

    // Runs after the user confirmed a removal and before the record goes (a subclass cancels
    // what still works on the item there).
    virtual async::Task<void> BeforeRemoveAsync(ItemPtr) { co_return; }

    // The items of the subclass's kind for the current parameter, in list order.
    virtual async::Task<std::vector<ItemPtr>> LoadItemsAsync() = 0;

    // Loads through the subclass and publishes the items unless a later load started meanwhile.
    async::Task<void> PublishLoadAsync(typename List::AtStart atStart)
    {
        auto fetch = LoadItemsAsync();
        co_await list_.LoadAsync(atStart, List::OnPublish::Append, std::move(fetch));
    }

    std::string Text(const std::string& key) const
    {
        return services_.TextService->GetText(std::nullopt, std::nullopt, key);
    }

    const std::shared_ptr<IRecordService>& ChangeSource() const { return services_.ChangeSource; }
    const std::shared_ptr<IOpenService>& OpenService() const { return services_.OpenService; }
    const std::shared_ptr<IRecordService>& RecordStore() const { return services_.RecordStore; }
    const std::shared_ptr<mvvm::IDialogService>& DialogService() const
    {
        return services_.DialogService;
    }
    const std::shared_ptr<app::TextService>& TextService() const { return services_.TextService; }
    const std::shared_ptr<IActionService>& ActionService() const { return services_.ActionService; }
    const std::shared_ptr<IGateService>& GateService() const { return services_.GateService; }

private:
    struct Services {
        std::shared_ptr<IRecordService> ChangeSource;
        std::shared_ptr<IOpenService> OpenService;
        std::shared_ptr<IRecordService> RecordStore;
        std::shared_ptr<mvvm::IDialogService> DialogService;
        std::shared_ptr<app::TextService> TextService;
        std::shared_ptr<IActionService> ActionService;
        std::shared_ptr<IGateService> GateService;
    };

    Services services_;
    std::optional<ScreenParameter> parameter_;
    List list_;
    std::shared_ptr<ItemCommand> itemSelectedCommand_;
    std::shared_ptr<ItemCommand> removeItemCommand_;
};

} // namespace tavlo::viewmodels
