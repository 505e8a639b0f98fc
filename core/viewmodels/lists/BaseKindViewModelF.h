#pragma once

#include "core/app/CoreHelpers.h"
#include "core/app/IStatusSource.h"
#include "core/app/texts/TextService.h"
#include "core/models/OwnerRecordFields.h"
#include "core/models/ServiceRecords.h"
#include "core/viewmodels/items/ItemModel.h"
#include "core/viewmodels/lists/ListActions.h"
#include "core/viewmodels/lists/ListEngine.h"
#include "core/viewmodels/lists/ListServices.h"
#include "core/viewmodels/screens/ScreenParameter.h"
#include "platform/base/Event.h"
#include "platform/mvvm/AsyncCommand.h"
#include "platform/mvvm/IDialogService.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/mvvm/ViewModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavlo::viewmodels {

// The base of the screens that list the records (groups, seasons) under one parent, with one
// special entry ("all") on top. TItem shows a ServiceRecordM through `Model()` and takes one
// through `SetModel(...)`. The subclass fetches the models of its kind, fetches search results,
// makes empty items and opens an item. An options sheet offers one guarded action per item:
// adding a key that is not a member yet (first action, first check) or removing a member key
// (second action, second check). Of overlapping list changes (loads, reloads, searches) only
// the latest one's items are kept. Main thread only.
template <typename TItem>
class BaseKindViewModelF : public mvvm::ParameterViewModel<std::optional<ScreenParameter>> {
public:
    using ItemPtr = std::shared_ptr<TItem>;
    using Base = mvvm::ParameterViewModel<std::optional<ScreenParameter>>;

    // The special entries the list may carry on top; 0 is the "all" entry.
    static constexpr std::int32_t kAllEntry = 0;

    BaseKindViewModelF(std::shared_ptr<app::TextService> textService,
                       std::shared_ptr<base::ILoggerFactory> loggerFactory,
                       std::shared_ptr<mvvm::NavigationService> navigationService,
                       std::shared_ptr<IGateService> gateService,
                       std::shared_ptr<IActionService> actionService,
                       std::shared_ptr<IMembershipService> membershipService,
                       std::shared_ptr<app::IStatusSource> statusSource,
                       std::shared_ptr<mvvm::IDialogService> dialogService)
        : Base(std::move(loggerFactory), std::move(navigationService)),
          specialEntryKinds_{kAllEntry}, textService_(std::move(textService)),
          gateService_(std::move(gateService)), actionService_(std::move(actionService)),
          membershipService_(std::move(membershipService)), statusSource_(std::move(statusSource)),
          dialogService_(std::move(dialogService))
    {
        auto open = [this](ItemPtr item) { return OpenItemAsync(std::move(item)); };
        itemSelectedCommand_ = std::make_shared<mvvm::AsyncCommand<ItemPtr>>(std::move(open));
        auto options = [this](ItemPtr item, async::CancellationToken token) {
            return ShowItemOptionsAsync(std::move(item), std::move(token));
        };
        itemOptionsCommand_ = std::make_shared<mvvm::AsyncCommand<ItemPtr>>(std::move(options));
    }

    const std::optional<ScreenParameter>& Parameter() const { return parameter_; }
    void SetParameter(std::optional<ScreenParameter> parameter)
    {
        parameter_ = std::move(parameter);
    }
    // The parent the list is read under: the parameter's Id, read afresh at every use.
    std::optional<base::Guid> ParentId() const
    {
        return parameter_ ? parameter_->Id : std::nullopt;
    }

    using Base::Prepare;
    void Prepare(std::optional<ScreenParameter> parameter) override
    {
        parameter_ = std::move(parameter);
    }

    mvvm::ObservableCollection<ItemPtr>& Items() { return list_.Items(); }
    const mvvm::ObservableCollection<ItemPtr>& Items() const { return list_.Items(); }
    const std::shared_ptr<mvvm::AsyncCommand<ItemPtr>>& ItemSelectedCommand() const
    {
        return itemSelectedCommand_;
    }
    const std::shared_ptr<mvvm::AsyncCommand<ItemPtr>>& ItemOptionsCommand() const
    {
        return itemOptionsCommand_;
    }
    const std::vector<std::int32_t>& SpecialEntryKinds() const { return specialEntryKinds_; }
    bool IsShowingSearchResults() const { return isShowingSearchResults_; }
    void SetIsShowingSearchResults(bool value) { isShowingSearchResults_ = value; }

    // Raised with this view model as sender once initialisation has loaded the list.
    base::Event<const void*> Loaded;

    async::Task<void> InitializeAsync() override
    {
        co_await Base::InitializeAsync();
        co_await LoadAsync();
        Loaded.Raise(this);
    }

    // Appends one item per model under the parent (after the items already there).
    async::Task<void> LoadAsync()
    {
        const auto ticket = list_.BeginLoad();
        co_await AppendModelsAsync(ticket);
    }

    // Back to the normal list: empties it, loads it and puts the special entry on top.
    async::Task<void> ReloadAsync()
    {
        const auto ticket = list_.BeginLoad();
        isShowingSearchResults_ = false;
        list_.Items().Clear();
        const bool published = co_await AppendModelsAsync(ticket);
        if (published)
            InsertSpecialEntries(ParentId(), true);
    }

    // Shows the models that match `text` under the parent in place of the list.
    async::Task<void> SearchAsync(std::string text)
    {
        const auto ticket = list_.BeginLoad();
        list_.Items().Clear();
        auto parentId = ParentId();
        auto models = co_await SearchModelsAsync(std::move(text), std::move(parentId));
        if (PublishModels(ticket, std::move(models)))
            isShowingSearchResults_ = true;
    }

    void RefreshSpecialEntries()
    {
        if (!isShowingSearchResults_)
            InsertSpecialEntries(ParentId(), true);
    }

    void InsertSpecialEntries(std::optional<base::Guid> parentId, bool removeExisting)
    {
        if (removeExisting) {
            std::vector<ItemPtr> special;
            for (const auto& item : list_.Items()) {
                const models::ServiceRecordM* model = detail::ModelOf(item);
                if (model && Marker(*model))
                    special.push_back(item);
            }
            list_.Items().RemoveItems(special);
        }
        for (const auto kind : specialEntryKinds_) {
            if (kind != kAllEntry)
                continue;
            models::ServiceRecordM entry;
            SpecialNumber(entry) = models::kSpecialEntryNumber;
            Title(entry) = Text("SpecialEntryTitle");
            Marker(entry) = kAllEntry;
            models::ParentId(entry) = parentId;
            auto item = CreateItem();
            detail::SetModelOf(*item, std::move(entry));
            list_.Items().Insert(0, std::move(item));
        }
    }

    // Offers the action that suits the item's key; shows nothing while the status source is
    // not ready.
    async::Task<void> ShowItemOptionsAsync(ItemPtr item, async::CancellationToken token)
    {
        if (!app::CoreHelpers::HasReadyStatus(statusSource_))
            co_return;
        const models::ServiceRecordM* model = detail::ModelOf(item);
        if (model == nullptr)
            throw std::invalid_argument("ShowItemOptionsAsync: the item has no record");
        const auto key = Key(*model).value_or("");
        auto membership = membershipService_;
        const bool isMember = co_await membership->ContainsAsync(key, std::move(token));
        std::weak_ptr<mvvm::ViewModel> weak = weak_from_this();
        mvvm::OptionsSheet sheet;
        if (isMember) {
            auto action = [weak, key] {
                StartAction(weak, key, &BaseKindViewModelF::RunSecondActionAsync);
            };
            sheet.Options.push_back({Text("OptionWhenPresent"), std::move(action)});
        } else {
            auto action = [weak, key] {
                StartAction(weak, key, &BaseKindViewModelF::RunFirstActionAsync);
            };
            sheet.Options.push_back({Text("OptionWhenAbsent"), std::move(action)});
        }
        sheet.Cancel = mvvm::SheetOption{Text("OptionsCancel"), nullptr};
        dialogService_->ShowOptionsSheet(std::move(sheet));
    }

    async::Task<void> RunFirstActionAsync(std::string key)
    {
        co_await ListActions::RunFirstActionAsync(gateService_, actionService_, dialogService_,
                                                  textService_, std::move(key));
    }

    async::Task<void> RunSecondActionAsync(std::string key)
    {
        co_await ListActions::RunSecondActionAsync(gateService_, actionService_, std::move(key));
    }

    const mvvm::PropertyRegistry& Properties() const override
    {
        static const auto registry =
            mvvm::PropertyRegistry::Extending(Base::Properties())
                .Add("ItemSelectedCommand", &BaseKindViewModelF::ItemSelectedCommand)
                .Add("ItemOptionsCommand", &BaseKindViewModelF::ItemOptionsCommand);
        return registry;
    }

protected:
    // Opens the item's screen with its model as the navigation parameter.
    virtual async::Task<void> OpenItemAsync(ItemPtr item) = 0;
    // The models that match `text` under `parentId`.
    virtual async::Task<std::vector<models::ServiceRecordM>>
    SearchModelsAsync(std::string text, std::optional<base::Guid> parentId) = 0;
    // The models of the subclass's kind under `parentId` (none: the top level).
    virtual async::Task<std::vector<models::ServiceRecordM>>
    LoadModelsAsync(std::optional<base::Guid> parentId) = 0;
    // A new, empty item of the subclass's kind.
    virtual ItemPtr CreateItem() = 0;
    // The item that shows `model` in the list; a subclass may fill in more than the model.
    virtual ItemPtr ItemFor(models::ServiceRecordM model)
    {
        auto item = CreateItem();
        detail::SetModelOf(*item, std::move(model));
        return item;
    }

    std::string Text(const std::string& key) const
    {
        return textService_->GetText(std::nullopt, std::nullopt, key);
    }

    const std::shared_ptr<app::TextService>& TextService() const { return textService_; }
    const std::shared_ptr<IGateService>& GateService() const { return gateService_; }
    const std::shared_ptr<IActionService>& ActionService() const { return actionService_; }
    const std::shared_ptr<IMembershipService>& MembershipService() const
    {
        return membershipService_;
    }
    const std::shared_ptr<app::IStatusSource>& StatusSource() const { return statusSource_; }
    const std::shared_ptr<mvvm::IDialogService>& DialogService() const { return dialogService_; }

private:
    using List = ListEngine<ItemPtr>;
    using ActionMember = async::Task<void> (BaseKindViewModelF::*)(std::string);

    // A sheet option's action: runs without anyone waiting; a failure is logged.
    static void StartAction(const std::weak_ptr<mvvm::ViewModel>& weak, const std::string& key,
                            ActionMember member)
    {
        auto self = weak.lock();
        if (!self)
            return;
        auto& typed = static_cast<BaseKindViewModelF&>(*self);
        List::Start(self, (typed.*member)(key), typed.Logger());
    }

    std::vector<ItemPtr> MakeItems(std::vector<models::ServiceRecordM> models)
    {
        std::vector<ItemPtr> items;
        items.reserve(models.size());
        for (auto& model : models)
            items.push_back(ItemFor(std::move(model)));
        return items;
    }

    // Appends the models under the parent unless a later change started meanwhile; answers
    // whether it did.
    async::Task<bool> AppendModelsAsync(LatestLoad::Ticket ticket)
    {
        auto parentId = ParentId();
        auto models = co_await LoadModelsAsync(std::move(parentId));
        const bool published = PublishModels(ticket, std::move(models));
        co_return published;
    }

    // Appends one item per model unless a later change started meanwhile (the items are made
    // only then); answers whether it did.
    bool PublishModels(LatestLoad::Ticket ticket, std::vector<models::ServiceRecordM> models)
    {
        if (!list_.IsLatest(ticket))
            return false;
        return list_.Publish(ticket, List::OnPublish::Append, MakeItems(std::move(models)));
    }

    std::vector<std::int32_t> specialEntryKinds_;
    std::shared_ptr<app::TextService> textService_;
    std::shared_ptr<IGateService> gateService_;
    std::shared_ptr<IActionService> actionService_;
    std::shared_ptr<IMembershipService> membershipService_;
    std::shared_ptr<app::IStatusSource> statusSource_;
    std::shared_ptr<mvvm::IDialogService> dialogService_;
    std::optional<ScreenParameter> parameter_;
    List list_;
    std::shared_ptr<mvvm::AsyncCommand<ItemPtr>> itemSelectedCommand_;
    std::shared_ptr<mvvm::AsyncCommand<ItemPtr>> itemOptionsCommand_;
    bool isShowingSearchResults_ = false;
};

} // namespace tavlo::viewmodels
