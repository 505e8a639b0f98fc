#pragma once

#include "core/viewmodels/lists/ListEngine.h"
#include "core/viewmodels/stores/RecordService.h"
#include "platform/mvvm/ViewModel.h"

#include <memory>
#include <utility>
#include <vector>

namespace tavlo::viewmodels {

// A list screen that follows one record service while its view exists: the change handler is
// attached when the view is created, the list loads each time the view appears and after every
// change, and the handler is detached when the view is destroyed. A load empties the list,
// fetches the subclass's items and publishes them unless a later load started meanwhile. Main
// thread only.
template <typename TItem> class FollowingListViewModel : public mvvm::ViewModel {
public:
    using ItemPtr = std::shared_ptr<TItem>;

    FollowingListViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                           std::shared_ptr<mvvm::NavigationService> navigationService,
                           std::shared_ptr<IRecordService> changeSource)
        : ViewModel(std::move(loggerFactory), std::move(navigationService)),
          changeSource_(std::move(changeSource))
    {}

    mvvm::ObservableCollection<ItemPtr>& Items() { return list_.Items(); }
    const mvvm::ObservableCollection<ItemPtr>& Items() const { return list_.Items(); }
    bool HasItems() const { return list_.HasItems(); }

    void AttachChangeHandler()
    {
        list_.AttachOnce(*changeSource_, *this, &FollowingListViewModel::OnRecordsChanged);
    }
    void DetachChangeHandler() { list_.Detach(); }
    bool IsChangeHandlerAttached() const { return list_.IsAttached(); }

    // Starts a load without waiting; a failure is logged.
    void StartLoading() { List::Start(weak_from_this().lock(), LoadAsync(), Logger()); }
    void OnRecordsChanged() { StartLoading(); }

    async::Task<void> LoadAsync()
    {
        auto fetch = FetchItemsAsync();
        const bool published = co_await list_.LoadAsync(List::AtStart::EmptyList,
                                                        List::OnPublish::Append, std::move(fetch));
        if (published)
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
                                         .Add("HasItems", &FollowingListViewModel::HasItems);
        return registry;
    }

protected:
    using List = ListEngine<ItemPtr>;

    // The items of one load, in list order.
    virtual async::Task<std::vector<ItemPtr>> FetchItemsAsync() = 0;

    const std::shared_ptr<IRecordService>& ChangeSource() const { return changeSource_; }

private:
    std::shared_ptr<IRecordService> changeSource_;
    List list_;
};

} // namespace tavlo::viewmodels
