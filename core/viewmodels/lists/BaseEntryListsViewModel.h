#pragma once

#include "core/app/texts/TextService.h"
#include "core/viewmodels/lists/ContentKindListsViewModel.h"
#include "core/viewmodels/lists/EntryServices.h"
#include "core/viewmodels/lists/ListedEntries.h"
#include "platform/mvvm/Command.h"
#include "platform/mvvm/IDialogService.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace tavlo::viewmodels {

// The screens that list the playlist items named by stored entries, sorted by content kind
// (see ContentKindListsViewModel; the entry store is the change source). Offers an item's
// removal in an options sheet and removes its entry after confirmation. Main thread only.
class BaseEntryListsViewModel : public ContentKindListsViewModel {
public:
    // The record type the entries of these lists name.
    static constexpr const char* kListedType = ListedEntries::kListedRecordType;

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

    const std::shared_ptr<mvvm::Command<Item>>& ItemOptionsCommand() const
    {
        return itemOptionsCommand_;
    }
    const std::shared_ptr<ItemCommand>& RemoveItemCommand() const { return removeItemCommand_; }

    void ShowItemOptions(Item item);
    virtual async::Task<void> RemoveItemAsync(Item item, async::CancellationToken token);

protected:
    // The playlist items the entries name, newest entry first.
    async::Task<std::vector<models::ChannelModel>> FetchModelsAsync() override;
    // A live channel opens with the record linked to it.
    std::any ChannelParameter(const ChannelItemViewModel& channel) override;

    const std::shared_ptr<mvvm::IDialogService>& Dialogs() const { return dialogService_; }
    const std::shared_ptr<app::TextService>& Texts() const { return textService_; }
    std::string Text(const char* key) const;

private:
    std::shared_ptr<IEntryLookup> entryLookup_;
    std::shared_ptr<IRecordSource> recordSource_;
    std::shared_ptr<IRecordService> entryStore_;
    std::shared_ptr<mvvm::IDialogService> dialogService_;
    std::shared_ptr<app::TextService> textService_;
    std::shared_ptr<mvvm::Command<Item>> itemOptionsCommand_;
    std::shared_ptr<ItemCommand> removeItemCommand_;
};

} // namespace tavlo::viewmodels
