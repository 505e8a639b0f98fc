#pragma once

#include "core/app/texts/TextService.h"
#include "core/models/ChannelModel.h"
#include "core/viewmodels/items/EntryItemKinds.h"
#include "core/viewmodels/lists/ContentKindLists.h"
#include "core/viewmodels/lists/LatestLoad.h"
#include "core/viewmodels/lists/ListServices.h"
#include "core/viewmodels/lists/ModelSource.h"
#include "core/viewmodels/stores/RecordService.h"
#include "platform/base/Subscription.h"
#include "platform/di/ServiceProvider.h"
#include "platform/mvvm/AsyncCommand.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/mvvm/ViewModel.h"

#include <memory>

namespace tavlo::viewmodels {

// The playlist items one model source hands out, sorted into one ContentKindLists by content
// kind and published as the single element of Items. Opens a live channel through the open
// service (under a placeholder top-level entry) and the other kinds on their screens. Reloads
// whenever its change source reports a change; only the newest of overlapping loads
// publishes. Main thread only.
class KindListsViewModel : public mvvm::ViewModel {
public:
    using Item = std::shared_ptr<BaseEntityItemViewModel>;
    using ItemCommand = mvvm::AsyncCommand<Item>;

    KindListsViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                       std::shared_ptr<mvvm::NavigationService> navigationService,
                       std::shared_ptr<IModelSource<models::ChannelModel>> modelSource,
                       std::shared_ptr<IOpenService> openService,
                       std::shared_ptr<IRecordService> changeSource,
                       std::shared_ptr<app::TextService> textService, di::ServiceProvider& services,
                       std::shared_ptr<const EntryItemKinds> itemKinds);
    ~KindListsViewModel() override;

    const std::shared_ptr<ItemCommand>& ItemSelectedCommand() const { return itemSelectedCommand_; }
    void SetItemSelectedCommand(std::shared_ptr<ItemCommand> command)
    {
        itemSelectedCommand_ = std::move(command);
    }
    mvvm::ObservableCollection<std::shared_ptr<ContentKindLists>>& Items() { return items_; }

    async::Task<void> InitializeAsync() override;
    void DetachChangeHandler();
    void ViewDestroy(mvvm::ViewFinishing viewFinishing) override;

    async::Task<void> LoadAsync();
    async::Task<void> OpenItemAsync(Item item, async::CancellationToken token);

private:
    std::shared_ptr<IModelSource<models::ChannelModel>> modelSource_;
    std::shared_ptr<IOpenService> openService_;
    std::shared_ptr<IRecordService> changeSource_;
    std::shared_ptr<app::TextService> textService_;
    di::ServiceProvider* services_;
    std::shared_ptr<const EntryItemKinds> itemKinds_;
    std::shared_ptr<ItemCommand> itemSelectedCommand_;
    mvvm::ObservableCollection<std::shared_ptr<ContentKindLists>> items_;
    base::Subscription changedSubscription_;
    LatestLoad loads_;
};

} // namespace tavlo::viewmodels
