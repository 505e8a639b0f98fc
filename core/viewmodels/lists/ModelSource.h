#pragma once

#include "platform/async/Task.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavlo::viewmodels {

// Hands out every model a list is built from. The two optional arguments (a filter text and an
// option) narrow the answer where a source supports it; absent means "all".
template <typename TModel> class IModelSource {
public:
    virtual ~IModelSource() = default;
    virtual async::Task<std::vector<TModel>>
    GetAllModelsAsync(std::optional<std::string> filter, std::optional<std::int32_t> option) = 0;
};

// Every row of one store of the local database (its GetAllAsync), ignoring both arguments.
template <typename TStore, typename TModel> class StoreModelSource : public IModelSource<TModel> {
public:
    explicit StoreModelSource(std::shared_ptr<TStore> store) : store_(std::move(store)) {}

    async::Task<std::vector<TModel>> GetAllModelsAsync(std::optional<std::string>,
                                                       std::optional<std::int32_t>) override
    {
        auto store = store_;
        auto models = co_await store->GetAllAsync();
        co_return models;
    }

private:
    std::shared_ptr<TStore> store_;
};

} // namespace tavlo::viewmodels
