#pragma once

#include "core/viewmodels/lists/KeepAlive.h"
#include "core/viewmodels/lists/LatestLoad.h"
#include "core/viewmodels/lists/ModelSource.h"
#include "core/viewmodels/stores/RecordService.h"
#include "platform/async/FireAndForget.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/mvvm/ViewModel.h"

#include <memory>
#include <utility>
#include <vector>

namespace tavlo::viewmodels {

// The base of the screens that list every model of one source, one item per model, rebuilt
// whenever the record service reports a change. The subclass turns a model into an item.
// Lifecycle: the change handler is attached when the view is created, the list loads each time
// the view appears, and the handler is detached when the view is destroyed. Main thread only.
template <typename TItem, typename TModel> class BaseKindViewModelD : public mvvm::ViewModel {
public:
    using ItemPtr = std::shared_ptr<TItem>;

    BaseKindViewModelD(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                       std::shared_ptr<mvvm::NavigationService> navigationService,
                       std::shared_ptr<IModelSource<TModel>> modelSource,
                       std::shared_ptr<IRecordService> changeSource)
        : ViewModel(std::move(loggerFactory), std::move(navigationService)),
          modelSource_(std::move(modelSource)), changeSource_(std::move(changeSource))
    {}

    mvvm::ObservableCollection<ItemPtr>& Items() { return items_; }
    const mvvm::ObservableCollection<ItemPtr>& Items() const { return items_; }
    bool HasItems() const { return items_.Count() > 0; }

    // Attaching twice keeps one attachment, so every change reloads once.
    void AttachChangeHandler()
    {
        if (changeSubscription_.IsActive())
            return;
        auto onChanged = [](mvvm::ViewModel& self) {
            static_cast<BaseKindViewModelD&>(self).OnRecordsChanged();
        };
        changeSubscription_ = SubscribeChangedOnMain(*changeSource_, weak_from_this(), onChanged);
    }
    void DetachChangeHandler() { changeSubscription_.Reset(); }
    bool IsChangeHandlerAttached() const { return changeSubscription_.IsActive(); }

    // Starts a load without waiting; a failure is logged.
    void StartLoading()
    {
        async::FireAndForget(KeepAlive(weak_from_this().lock(), LoadAsync()), Logger());
    }
    void OnRecordsChanged() { StartLoading(); }

    // Empties the list, fetches every model and publishes one item per model; a load overtaken
    // by a later one publishes nothing.
    async::Task<void> LoadAsync()
    {
        const auto ticket = load_.Begin();
        std::vector<ItemPtr> items;
        items_.Clear();
        auto source = modelSource_;
        auto models = co_await source->GetAllModelsAsync(std::nullopt, std::nullopt);
        for (auto& model : models) {
            auto item = co_await CreateItemAsync(std::move(model));
            if (item)
                items.push_back(std::move(item));
        }
        if (!load_.IsLatest(ticket))
            co_return;
        items_.AddRange(std::move(items));
        co_await RaisePropertyChangedAsync("HasItems");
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
        static const auto registry = mvvm::PropertyRegistry::Extending(ViewModel::Properties())
                                         .Add("HasItems", &BaseKindViewModelD::HasItems);
        return registry;
    }

protected:
    // The item for one model, or null to leave the model out.
    virtual async::Task<ItemPtr> CreateItemAsync(TModel model) = 0;

    const std::shared_ptr<IModelSource<TModel>>& ModelSource() const { return modelSource_; }
    const std::shared_ptr<IRecordService>& ChangeSource() const { return changeSource_; }

private:
    std::shared_ptr<IModelSource<TModel>> modelSource_;
    std::shared_ptr<IRecordService> changeSource_;
    mvvm::ObservableCollection<ItemPtr> items_;
    base::Subscription changeSubscription_;
    LatestLoad load_;
};

} // namespace tavlo::viewmodels
