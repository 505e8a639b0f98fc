#pragma once

#include "core/models/ChannelModel.h"
#include "core/viewmodels/items/EntryItemKinds.h"
#include "core/viewmodels/lists/ContentKindLists.h"
#include "core/viewmodels/lists/ListEngine.h"
#include "core/viewmodels/lists/ListServices.h"
#include "core/viewmodels/stores/RecordService.h"
#include "platform/di/ServiceProvider.h"
#include "platform/mvvm/AsyncCommand.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/mvvm/ViewModel.h"

#include <any>
#include <memory>
#include <vector>

namespace tavlo::viewmodels {

class ChannelItemViewModel;

// The screens that sort playlist items into one ContentKindLists by content kind and publish
// it as the single element of Items. Loads once when initialised, then again on every change of
// the change source until the view is destroyed for good; only the newest of overlapping loads
// publishes, so Items never holds two sets of lists. Opens a live channel through the open
// service, with the parameter the subclass gives, and the other kinds on their screens. The
// subclass fetches the items' models. Main thread only.
class ContentKindListsViewModel : public mvvm::ViewModel {
public:
    using Item = std::shared_ptr<BaseEntityItemViewModel>;
    using ItemCommand = mvvm::AsyncCommand<Item>;

    ContentKindListsViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                              std::shared_ptr<mvvm::NavigationService> navigationService,
                              std::shared_ptr<IOpenService> openService,
                              std::shared_ptr<IRecordService> changeSource,
                              di::ServiceProvider& services,
                              std::shared_ptr<const EntryItemKinds> itemKinds);
    ~ContentKindListsViewModel() override;

    const std::shared_ptr<ItemCommand>& ItemSelectedCommand() const { return itemSelectedCommand_; }
    void SetItemSelectedCommand(std::shared_ptr<ItemCommand> command)
    {
        itemSelectedCommand_ = std::move(command);
    }
    mvvm::ObservableCollection<std::shared_ptr<ContentKindLists>>& Items() { return list_.Items(); }

    async::Task<void> InitializeAsync() override;
    void DetachChangeHandler();
    void ViewDestroy(mvvm::ViewFinishing viewFinishing) override;

    async::Task<void> LoadAsync();
    async::Task<void> OpenItemAsync(Item item, async::CancellationToken token);

protected:
    // The models to sort, in list order; models without a kind are left out.
    virtual async::Task<std::vector<models::ChannelModel>> FetchModelsAsync() = 0;
    // The open-request parameter of a live channel.
    virtual std::any ChannelParameter(const ChannelItemViewModel& channel) = 0;

    // Puts `lists` in place of whatever Items holds, as its one element.
    void Publish(std::shared_ptr<ContentKindLists> lists);
    // Makes a running load publish nothing (the list was rebuilt meanwhile).
    void InvalidateLoads() { list_.InvalidateLoads(); }

    di::ServiceProvider& Services() const { return *services_; }
    const EntryItemKinds& ItemKinds() const { return *itemKinds_; }

private:
    using List = ListEngine<std::shared_ptr<ContentKindLists>>;

    void OnRecordsChanged();
    async::Task<std::vector<std::shared_ptr<ContentKindLists>>> FetchListsAsync();

    std::shared_ptr<IOpenService> openService_;
    std::shared_ptr<IRecordService> changeSource_;
    di::ServiceProvider* services_;
    std::shared_ptr<const EntryItemKinds> itemKinds_;
    std::shared_ptr<ItemCommand> itemSelectedCommand_;
    List list_;
};

} // namespace tavlo::viewmodels
