#pragma once

#include "core/data/DataService.h"

#include <type_traits>

namespace tavlo::data {

// A data service with one unit of database work of its own beside the writes of its base, which
// the service deriving from it defines with its callers. RunOwnWorkAsync runs that unit alone in
// the database, as every unit runs, and tells no listener: it is a read, answering the default
// result when the database stays busy beyond the wait limit.
template <typename TEntity, typename TModel, typename TResult>
class DelegatingDataService : public DataService<TEntity, TModel> {
public:
    static_assert(std::is_default_constructible_v<TResult>, "a busy database answers the default");

    using DataService<TEntity, TModel>::DataService;

    async::Task<TResult> RunOwnWorkAsync()
    {
        auto provider = this->provider_;
        auto work = [this](Connection& connection) { return RunOwnWork(connection); };
        auto result = co_await provider->RunAsync(std::move(work));
        co_return result;
    }

protected:
    // Runs on the task pool while the service holds the database.
    virtual TResult RunOwnWork(Connection& connection) const = 0;
};

} // namespace tavlo::data
