#pragma once

#include "core/data/DataAccessBase.h"
#include "core/data/Mapper.h"
#include "core/data/TableQuery.h"
#include "platform/async/RunOn.h"

#include <optional>
#include <vector>

namespace tavlo::data {

// Base of every store: the provider and the mapper, reads of one row by key and of all rows,
// and the helpers the stores' own reads are written with. Holds no state between calls; any
// thread may call it. Reads that find the database busy beyond the wait limit answer empty.
template <typename TEntity, typename TModel> class StoreBase : public DataAccessBase {
public:
    StoreBase(std::shared_ptr<DatabaseProvider> provider, std::shared_ptr<Mapper> mapper)
        : DataAccessBase(provider), mapper_(std::move(mapper))
    {}

    // None when no row has the key.
    async::Task<std::optional<TModel>> GetAsync(base::Guid key)
    {
        auto provider = provider_;
        // The existence check runs outside the provider's lock, as a plain read.
        auto count = [provider, key] {
            return TableQuery<TEntity>(provider->GetConnection())
                .WhereEqual(TEntity::Table().KeyColumn, key)
                .Count();
        };
        const std::int64_t found = co_await async::RunOnPool(std::move(count));
        if (found == 0)
            co_return std::nullopt;
        auto fetch = [key](Connection& connection) { return connection.Find<TEntity>(key); };
        auto result = co_await FirstAsync(std::move(fetch));
        co_return result;
    }

    async::Task<std::vector<TModel>> GetAllAsync()
    {
        auto all = [](Connection& connection) { return TableQuery<TEntity>(connection).ToList(); };
        auto result = co_await ListAsync(std::move(all));
        co_return result;
    }

protected:
    // Runs a query of rows as one unit of work and maps them.
    template <typename F> async::Task<std::vector<TModel>> ListAsync(F query)
    {
        auto provider = provider_;
        auto mapper = mapper_;
        std::function<std::vector<TEntity>(Connection&)> work = std::move(query);
        auto rows = co_await provider->RunAsync(std::move(work));
        // The rows are not needed after: their texts move into the models.
        co_return mapper->template MapList<TModel>(std::move(rows));
    }
    // Runs a query of one row (or none) as one unit of work and maps it.
    template <typename F> async::Task<std::optional<TModel>> FirstAsync(F query)
    {
        auto provider = provider_;
        auto mapper = mapper_;
        std::function<std::optional<TEntity>(Connection&)> work = std::move(query);
        auto row = co_await provider->RunAsync(std::move(work));
        co_return mapper->template Map<TModel>(row);
    }
    // Runs a query of a number as one unit of work.
    template <typename F> async::Task<std::int64_t> ScalarAsync(F query)
    {
        auto provider = provider_;
        std::function<std::int64_t(Connection&)> work = std::move(query);
        auto value = co_await provider->RunAsync(std::move(work));
        co_return value;
    }

    std::shared_ptr<Mapper> mapper_;
};

} // namespace tavlo::data
