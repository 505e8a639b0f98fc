#pragma once

#include "core/app/texts/TextService.h"
#include "core/viewmodels/items/EntryItemKinds.h"
#include "core/viewmodels/lists/ContentKindLists.h"
#include "core/viewmodels/lists/EntryServices.h"
#include "core/viewmodels/lists/LatestLoad.h"
#include "core/viewmodels/lists/ListServices.h"
#include "core/viewmodels/stores/RecordService.h"
#include "platform/base/Subscription.h"
#include "platform/di/ServiceProvider.h"
#include "platform/mvvm/AsyncCommand.h"
#include "platform/mvvm/Command.h"
#include "platform/mvvm/IDialogService.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/mvvm/ViewModel.h"

#include <memory>

namespace tavlo::viewmodels {

// The screens that list the playlist items named by stored entries, sorted into one
// ContentKindLists by content kind and published as the single element of Items. Opens an
// item (a live channel through the open service, the other kinds on their screens), offers
// its removal in an options sheet and removes its entry after confirmation. Reloads whenever
// the entry store changes; only the newest of overlapping loads publishes, so Items never
// holds more than one element. Main thread only.
class BaseEntryListsViewModel : public mvvm::ViewModel {
public:
    using Item = std::shared_ptr<BaseEntityItemViewModel>;
    using ItemCommand = mvvm::AsyncCommand<Item>;

    // The record type the entries of these lists name.
    static constexpr const char* kListedType = "ChannelModel";

    BaseEntryListsViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                            std::shared_ptr<mvvm::NavigationService> navigationService,
                            std::shared_ptr<IEntryLookup> entryLookup,
                            std::shared_ptr<IRecordSource> recordSource,
                            std::shared_ptr<IOpenService> openService,
                            std::shared_ptr<IRecordService> entryStore,
                            std::shared_ptr<mvvm::IDialogService> dialogService,
                            std::shared_ptr<app::TextService> textService,
                            di::ServiceProvider& services,
                            std::shared_ptr<const EntryItemKinds> itemKinds);
    ~BaseEntryListsViewModel() override;

    const std::shared_ptr<ItemCommand>& ItemSelectedCommand() const { return itemSelectedCommand_; }
    const std::shared_ptr<mvvm::Command<Item>>& ItemOptionsCommand() const
    {
        return itemOptionsCommand_;
    }
    const std::shared_ptr<ItemCommand>& RemoveItemCommand() const { return removeItemCommand_; }
    mvvm::ObservableCollection<std::shared_ptr<ContentKindLists>>& Items() { return items_; }

    // Loads once, then reloads on every change of the entry store.
    async::Task<void> InitializeAsync() override;
    void DetachChangeHandler();
    void ViewDestroy(mvvm::ViewFinishing viewFinishing) override;

    async::Task<void> LoadAsync();
    async::Task<void> OpenItemAsync(Item item, async::CancellationToken token);
    void ShowItemOptions(Item item);
    virtual async::Task<void> RemoveItemAsync(Item item, async::CancellationToken token);

protected:
    // Puts `lists` in place of whatever Items holds, as its one element.
    void Publish(std::shared_ptr<ContentKindLists> lists);
    // Makes a running load publish nothing (the list was rebuilt meanwhile).
    void InvalidateLoads() { loads_.Invalidate(); }

    const std::shared_ptr<mvvm::IDialogService>& Dialogs() const { return dialogService_; }
    const std::shared_ptr<app::TextService>& Texts() const { return textService_; }
    di::ServiceProvider& Services() const { return *services_; }
    const EntryItemKinds& ItemKinds() const { return *itemKinds_; }
    std::string Text(const char* key) const;

private:
    template <typename T> std::shared_ptr<T> Self()
    {
        return std::static_pointer_cast<T>(weak_from_this().lock());
    }

    std::shared_ptr<IEntryLookup> entryLookup_;
    std::shared_ptr<IRecordSource> recordSource_;
    std::shared_ptr<IOpenService> openService_;
    std::shared_ptr<IRecordService> entryStore_;
    std::shared_ptr<mvvm::IDialogService> dialogService_;
    std::shared_ptr<app::TextService> textService_;
    di::ServiceProvider* services_;
    std::shared_ptr<const EntryItemKinds> itemKinds_;
    std::shared_ptr<ItemCommand> itemSelectedCommand_;
    std::shared_ptr<mvvm::Command<Item>> itemOptionsCommand_;
    std::shared_ptr<ItemCommand> removeItemCommand_;
    mvvm::ObservableCollection<std::shared_ptr<ContentKindLists>> items_;
    base::Subscription changedSubscription_;
    LatestLoad loads_;
};

} // namespace tavlo::viewmodels
