#pragma once

#include "core/app/texts/TextService.h"
#include "core/viewmodels/items/ItemModel.h"
#include "core/viewmodels/lists/EntryServices.h"
#include "core/viewmodels/lists/FollowingListViewModel.h"
#include "core/viewmodels/lists/ListActions.h"
#include "core/viewmodels/lists/ListedEntries.h"
#include "platform/mvvm/AsyncCommand.h"
#include "platform/mvvm/IDialogService.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavlo::viewmodels {

// The base of the screens that list the playlist items stored entries name (recents,
// favourites), newest entry first. Entries whose reference names no key, another kind of record
// or an item that is gone are left out. TItem shows a channel model through `Model()`; the
// subclass makes it. The list is rebuilt whenever the entry store changes (lifecycle as
// FollowingListViewModel). Main thread only.
template <typename TItem> class BaseKindViewModelB : public FollowingListViewModel<TItem> {
public:
    using Base = FollowingListViewModel<TItem>;
    using typename Base::ItemPtr;

    // The kind of record the references of this list must name.
    static constexpr const char* kListedRecordType = ListedEntries::kListedRecordType;

    BaseKindViewModelB(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                       std::shared_ptr<mvvm::NavigationService> navigationService,
                       std::shared_ptr<IRecordService> entryStore,
                       std::shared_ptr<IEntryLookup> entryLookup,
                       std::shared_ptr<IRecordSource> recordSource,
                       std::shared_ptr<mvvm::IDialogService> dialogService,
                       std::shared_ptr<app::TextService> textService)
        : Base(std::move(loggerFactory), std::move(navigationService), entryStore),
          entryStore_(std::move(entryStore)), entryLookup_(std::move(entryLookup)),
          recordSource_(std::move(recordSource)), dialogService_(std::move(dialogService)),
          textService_(std::move(textService))
    {
        auto remove = [this](ItemPtr item, async::CancellationToken token) {
            return RemoveItemAsync(std::move(item), std::move(token));
        };
        removeItemCommand_ = std::make_shared<mvvm::AsyncCommand<ItemPtr>>(std::move(remove));
    }

    const std::shared_ptr<mvvm::AsyncCommand<ItemPtr>>& RemoveItemCommand() const
    {
        return removeItemCommand_;
    }

    // After a yes, removes the entry that names the item's model; the list follows through the
    // entry store's change event.
    async::Task<void> RemoveItemAsync(ItemPtr item, async::CancellationToken token)
    {
        auto dialogs = dialogService_;
        auto texts = textService_;
        const bool confirmed = co_await ListActions::ConfirmRemovalAsync(
            std::move(dialogs), std::move(texts), async::CancellationToken{});
        if (!confirmed)
            co_return;
        const models::ChannelModel* model = detail::ModelOf(item);
        models::ChannelModel modelCopy = model ? *model : models::ChannelModel{};
        auto lookup = entryLookup_;
        auto store = entryStore_;
        auto entry = co_await lookup->FindEntryAsync(std::move(modelCopy), token);
        if (!entry)
            co_return;
        const auto key = entry->Id.value_or(base::Guid());
        co_await store->RemoveAsync(key, token, false);
    }

    const mvvm::PropertyRegistry& Properties() const override
    {
        static const auto registry =
            mvvm::PropertyRegistry::Extending(Base::Properties())
                .Add("RemoveItemCommand", &BaseKindViewModelB::RemoveItemCommand);
        return registry;
    }

protected:
    // The item for one record, or null to leave it out.
    virtual async::Task<ItemPtr> CreateItemAsync(models::ChannelModel record) = 0;

    // The records the entries name, newest entry first; entries without a stamp go last, in
    // their stored order.
    async::Task<std::vector<ItemPtr>> FetchItemsAsync() override
    {
        std::vector<ItemPtr> items;
        auto lookup = entryLookup_;
        auto source = recordSource_;
        std::optional<std::string> filter;
        auto entries = co_await lookup->GetAllEntriesAsync(std::move(filter), true);
        ListedEntries::SortNewestFirst(entries);
        for (const auto& entry : entries) {
            const auto key = ListedEntries::ListedKey(entry, *this->Logger());
            if (!key)
                continue;
            std::optional<std::string> option;
            auto record = co_await source->GetRecordAsync(*key, std::move(option), false);
            if (!record)
                continue;
            auto item = co_await CreateItemAsync(std::move(*record));
            if (item)
                items.push_back(std::move(item));
        }
        co_return items;
    }

    std::string Text(const std::string& key) const
    {
        return textService_->GetText(std::nullopt, std::nullopt, key);
    }

    const std::shared_ptr<IRecordService>& EntryStore() const { return entryStore_; }
    const std::shared_ptr<IEntryLookup>& EntryLookup() const { return entryLookup_; }
    const std::shared_ptr<IRecordSource>& RecordSource() const { return recordSource_; }
    const std::shared_ptr<mvvm::IDialogService>& DialogService() const { return dialogService_; }
    const std::shared_ptr<app::TextService>& TextService() const { return textService_; }

private:
    std::shared_ptr<IRecordService> entryStore_;
    std::shared_ptr<IEntryLookup> entryLookup_;
    std::shared_ptr<IRecordSource> recordSource_;
    std::shared_ptr<mvvm::IDialogService> dialogService_;
    std::shared_ptr<app::TextService> textService_;
    std::shared_ptr<mvvm::AsyncCommand<ItemPtr>> removeItemCommand_;
};

} // namespace tavlo::viewmodels
