#pragma once

#include "core/app/texts/TextService.h"
#include "core/models/CompositeReference.h"
#include "core/viewmodels/lists/EntryServices.h"
#include "core/viewmodels/items/ItemModel.h"
#include "core/viewmodels/lists/KeepAlive.h"
#include "core/viewmodels/lists/LatestLoad.h"
#include "core/viewmodels/stores/RecordService.h"
#include "platform/async/FireAndForget.h"
#include "platform/mvvm/AsyncCommand.h"
#include "platform/mvvm/IDialogService.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/mvvm/ViewModel.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavlo::viewmodels {

// The base of the screens that list the playlist items stored entries name (recents,
// favourites), newest entry first. Entries whose reference names no key, another kind of record
// or an item that is gone are left out. TItem shows a channel model through `Model()`; the
// subclass makes it. The list is rebuilt whenever the entry store changes (the handler is
// attached when the view is created and detached when it is destroyed); of overlapping loads
// only the latest publishes. Main thread only.
template <typename TItem> class BaseKindViewModelB : public mvvm::ViewModel {
public:
    using ItemPtr = std::shared_ptr<TItem>;

    // The kind of record the references of this list must name.
    static constexpr const char* kListedRecordType = "ChannelModel";

    BaseKindViewModelB(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                       std::shared_ptr<mvvm::NavigationService> navigationService,
                       std::shared_ptr<IRecordService> entryStore,
                       std::shared_ptr<IEntryLookup> entryLookup,
                       std::shared_ptr<IRecordSource> recordSource,
                       std::shared_ptr<mvvm::IDialogService> dialogService,
                       std::shared_ptr<app::TextService> textService)
        : ViewModel(std::move(loggerFactory), std::move(navigationService)),
          entryStore_(std::move(entryStore)), entryLookup_(std::move(entryLookup)),
          recordSource_(std::move(recordSource)), dialogService_(std::move(dialogService)),
          textService_(std::move(textService))
    {
        auto remove = [this](ItemPtr item, async::CancellationToken token) {
            return RemoveItemAsync(std::move(item), std::move(token));
        };
        removeItemCommand_ = std::make_shared<mvvm::AsyncCommand<ItemPtr>>(std::move(remove));
    }

    mvvm::ObservableCollection<ItemPtr>& Items() { return items_; }
    const mvvm::ObservableCollection<ItemPtr>& Items() const { return items_; }
    const std::shared_ptr<mvvm::AsyncCommand<ItemPtr>>& RemoveItemCommand() const
    {
        return removeItemCommand_;
    }
    bool HasItems() const { return items_.Count() > 0; }

    void AttachChangeHandler()
    {
        if (changeSubscription_.IsActive())
            return;
        auto onChanged = [](mvvm::ViewModel& self) {
            static_cast<BaseKindViewModelB&>(self).OnRecordsChanged();
        };
        changeSubscription_ = SubscribeChangedOnMain(*entryStore_, weak_from_this(), onChanged);
    }
    void DetachChangeHandler() { changeSubscription_.Reset(); }
    bool IsChangeHandlerAttached() const { return changeSubscription_.IsActive(); }

    void StartLoading()
    {
        async::FireAndForget(KeepAlive(weak_from_this().lock(), LoadAsync()), Logger());
    }
    void OnRecordsChanged() { StartLoading(); }

    async::Task<void> LoadAsync()
    {
        const auto ticket = load_.Begin();
        std::vector<ItemPtr> items;
        items_.Clear();
        auto lookup = entryLookup_;
        auto source = recordSource_;
        std::optional<std::string> filter;
        auto entries = co_await lookup->GetAllEntriesAsync(std::move(filter), true);
        // Newest first; entries without a stamp go last, in their stored order.
        std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            return a.Stamp.value_or(base::DateTime::MinValue()) >
                   b.Stamp.value_or(base::DateTime::MinValue());
        });
        for (const auto& entry : entries) {
            const auto key = ListedKey(entry);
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
        if (!load_.IsLatest(ticket))
            co_return;
        items_.AddRange(std::move(items));
        co_await RaisePropertyChangedAsync("HasItems");
    }

    // After a yes, removes the entry that names the item's model; the list follows through the
    // entry store's change event.
    async::Task<void> RemoveItemAsync(ItemPtr item, async::CancellationToken token)
    {
        auto message = Text("RemoveConfirmationMessage");
        auto title = Text("RemoveConfirmationTitle");
        auto dialogs = dialogService_;
        std::optional<std::string> okText;
        std::optional<std::string> cancelText;
        async::CancellationToken none;
        const bool confirmed =
            co_await dialogs->ConfirmAsync(std::move(message), std::move(title), std::move(okText),
                                           std::move(cancelText), std::move(none));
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

    void ViewCreated() override
    {
        ViewModel::ViewCreated();
        AttachChangeHandler();
    }
    void ViewAppearing() override
    {
        ViewModel::ViewAppearing();
        StartLoading();
    }
    void ViewDestroy(mvvm::ViewFinishing viewFinishing) override
    {
        ViewModel::ViewDestroy(viewFinishing);
        DetachChangeHandler();
    }

    const mvvm::PropertyRegistry& Properties() const override
    {
        static const auto registry =
            mvvm::PropertyRegistry::Extending(ViewModel::Properties())
                .Add("HasItems", &BaseKindViewModelB::HasItems)
                .Add("RemoveItemCommand", &BaseKindViewModelB::RemoveItemCommand);
        return registry;
    }

protected:
    // The item for one record, or null to leave it out.
    virtual async::Task<ItemPtr> CreateItemAsync(models::ChannelModel record) = 0;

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
    // The key of the listed kind of record the entry names; none for anything else (a broken
    // reference included, which an entry written by another version may hold).
    std::optional<base::Guid> ListedKey(const models::LinkModel& entry) const
    {
        try {
            const models::CompositeReference reference(entry.Text);
            const auto type = reference.ReferencedType();
            if (!type || *type != kListedRecordType)
                return std::nullopt;
            return reference.ReferencedId();
        } catch (const std::exception& error) {
            Logger()->Warning("an entry with an unreadable reference was left out: {}",
                              error.what());
            return std::nullopt;
        }
    }

    std::shared_ptr<IRecordService> entryStore_;
    std::shared_ptr<IEntryLookup> entryLookup_;
    std::shared_ptr<IRecordSource> recordSource_;
    std::shared_ptr<mvvm::IDialogService> dialogService_;
    std::shared_ptr<app::TextService> textService_;
    mvvm::ObservableCollection<ItemPtr> items_;
    std::shared_ptr<mvvm::AsyncCommand<ItemPtr>> removeItemCommand_;
    base::Subscription changeSubscription_;
    LatestLoad load_;
};

} // namespace tavlo::viewmodels
