/*
 * Builds the channel models for a list from stored entries and handles the removal of one of its
 * items. Loading takes the entries from the lookup, sorts them, and asks the record source for
 * each one's record. Removal runs from the options sheet through the remove command to a
 * confirmation, then finds the item's entry and deletes it from the store.
 */
#include "core/viewmodels/lists/BaseEntryListsViewModel.h"

#include "core/models/ChannelModelFields.h"
#include "core/viewmodels/items/ChannelItemViewModel.h"
#include "core/viewmodels/lists/KeepAlive.h"
#include "core/viewmodels/lists/ListActions.h"
#include "core/viewmodels/lists/ListedEntries.h"

namespace tavlo::viewmodels {

// The base receives a copy of entryStore because it is initialised before the members, and
// entryStore_ still has to be moved from the same parameter afterwards.
BaseEntryListsViewModel::BaseEntryListsViewModel(
    std::shared_ptr<base::ILoggerFactory> loggerFactory,
    std::shared_ptr<mvvm::NavigationService> navigationService,
    std::shared_ptr<IEntryLookup> entryLookup, std::shared_ptr<IRecordSource> recordSource,
    std::shared_ptr<IOpenService> openService, std::shared_ptr<IRecordService> entryStore,
    std::shared_ptr<mvvm::IDialogService> dialogService,
    std::shared_ptr<app::TextService> textService, di::ServiceProvider& services,
    std::shared_ptr<const EntryItemKinds> itemKinds)
    : ContentKindListsViewModel(std::move(loggerFactory), std::move(navigationService),
                                std::move(openService), entryStore, services, std::move(itemKinds)),
      entryLookup_(std::move(entryLookup)), recordSource_(std::move(recordSource)),
      entryStore_(std::move(entryStore)), dialogService_(std::move(dialogService)),
      textService_(std::move(textService))
{
    auto options = [this](Item item) { ShowItemOptions(std::move(item)); };
    itemOptionsCommand_ = std::make_shared<mvvm::Command<Item>>(std::move(options));
    // Through the virtual, so that a subclass's removal runs.
    auto remove = [this](Item item, async::CancellationToken token) {
        // The lock is taken on each run, not in the constructor, where no shared owner exists yet
        // and weak_from_this() would be empty.
        return KeepAlive(weak_from_this().lock(),
                         RemoveItemAsync(std::move(item), std::move(token)));
    };
    removeItemCommand_ = std::make_shared<ItemCommand>(std::move(remove));
}

BaseEntryListsViewModel::~BaseEntryListsViewModel() = default;

std::string BaseEntryListsViewModel::Text(const char* key) const
{
    return textService_->GetText(std::nullopt, std::nullopt, key);
}

async::Task<std::vector<models::ChannelModel>> BaseEntryListsViewModel::FetchModelsAsync()
{
    std::vector<models::ChannelModel> models;
    // Local copies keep both services alive while the coroutine is suspended.
    auto lookup = entryLookup_;
    auto source = recordSource_;
    auto entries = co_await lookup->GetAllEntriesAsync(std::nullopt, true);
    // Sorting comes before the fetches, which are awaited one at a time, so the result keeps this
    // order. With entries stamped 3, 9 and 5 and no record for 5, the models come out as 9, 3.
    ListedEntries::SortNewestFirst(entries);
    for (const auto& entry : entries) {
        const auto id = ListedEntries::ListedKey(entry, *Logger());
        if (!id)
            continue;
        auto model = co_await source->GetRecordAsync(*id, std::nullopt, false);
        if (model)
            models.push_back(std::move(*model));
    }
    co_return models;
}

std::any BaseEntryListsViewModel::ChannelParameter(const ChannelItemViewModel& channel)
{
    return channel.LinkedRecord();
}

void BaseEntryListsViewModel::ShowItemOptions(Item item)
{
    mvvm::OptionsSheet sheet;
    sheet.Cancel = mvvm::SheetOption{Text("OptionsCancel"), nullptr};
    // The sheet's callback holds the command weakly, so an open sheet does not keep it alive, and
    // a tap after the command is gone does nothing.
    std::weak_ptr<ItemCommand> weakCommand = removeItemCommand_;
    auto remove = [weakCommand, item] {
        if (auto command = weakCommand.lock())
            command->Execute(std::any(item));
    };
    sheet.Options.push_back(mvvm::SheetOption{Text("RemoveOption"), std::move(remove)});
    dialogService_->ShowOptionsSheet(std::move(sheet));
}

async::Task<void> BaseEntryListsViewModel::RemoveItemAsync(Item item,
                                                           async::CancellationToken token)
{
    // All four services are copied before the first suspension, so no member is read after it.
    auto dialogs = dialogService_;
    auto texts = textService_;
    auto lookup = entryLookup_;
    auto store = entryStore_;
    const bool confirmed =
        co_await ListActions::ConfirmRemovalAsync(std::move(dialogs), std::move(texts), token);
    // A null item or one without a model ends here, after the user has already been asked.
    if (!confirmed || !item || !item->Model())
        co_return;
    auto entry = co_await lookup->FindEntryAsync(*item->Model(), token);
    if (!entry)
        co_return;
    // The displayed list is not edited here; the base was given this same store as its change
    // source.
    co_await store->RemoveAsync(entry->Id.value_or(base::Guid()), std::move(token), false);
}

} // namespace tavlo::viewmodels
