#pragma once

#include "core/viewmodels/lists/FollowingListViewModel.h"
#include "core/viewmodels/lists/ModelSource.h"

#include <memory>
#include <utility>
#include <vector>

namespace tavlo::viewmodels {

// The base of the screens that list every model of one source, one item per model, rebuilt
// whenever the record service reports a change (lifecycle as FollowingListViewModel). The
// subclass turns a model into an item. Main thread only.
template <typename TItem, typename TModel>
class BaseKindViewModelD : public FollowingListViewModel<TItem> {
public:
    using Base = FollowingListViewModel<TItem>;
    using typename Base::ItemPtr;

    BaseKindViewModelD(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                       std::shared_ptr<mvvm::NavigationService> navigationService,
                       std::shared_ptr<IModelSource<TModel>> modelSource,
                       std::shared_ptr<IRecordService> changeSource)
        : Base(std::move(loggerFactory), std::move(navigationService), std::move(changeSource)),
          modelSource_(std::move(modelSource))
    {}

protected:
    // The item for one model, or null to leave the model out.
    virtual async::Task<ItemPtr> CreateItemAsync(TModel model) = 0;

    // One item per model of the source, in the source's order.
    async::Task<std::vector<ItemPtr>> FetchItemsAsync() override
    {
        std::vector<ItemPtr> items;
        auto source = modelSource_;
        auto models = co_await source->GetAllModelsAsync(std::nullopt, std::nullopt);
        for (auto& model : models) {
            auto item = co_await CreateItemAsync(std::move(model));
            if (item)
                items.push_back(std::move(item));
        }
        co_return items;
    }

    const std::shared_ptr<IModelSource<TModel>>& ModelSource() const { return modelSource_; }

private:
    std::shared_ptr<IModelSource<TModel>> modelSource_;
};

} // namespace tavlo::viewmodels
