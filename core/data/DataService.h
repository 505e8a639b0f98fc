#pragma once

#include "core/data/DataAccessBase.h"
#include "core/data/DatabaseOptions.h"
#include "core/data/Mapper.h"
#include "core/models/PlaylistContentChangedMessage.h"
#include "platform/async/Cancellation.h"
#include "platform/base/Event.h"
#include "platform/base/Logger.h"
#include "platform/base/Messenger.h"

#include <chrono>
#include <span>
#include <string>
#include <vector>

namespace tavlo::data {

// Rows per transaction of a batched write.
inline constexpr std::size_t kWriteBatchSize = 500;

// The write side of one table: saves models (stamped and keyed by the mapping), deletes rows,
// writes many rows in transactions of 500, and raises Changed after every successful write.
// A write that finds the database busy beyond the wait limit fails with DatabaseBusyError.
// Shared; any thread may call it. Changed is raised on the thread that finished the write.
template <typename TEntity, typename TModel> class DataServiceBase : public DataAccessBase {
public:
    DataServiceBase(std::shared_ptr<DatabaseProvider> provider, std::shared_ptr<Mapper> mapper,
                    std::shared_ptr<base::ILoggerFactory> loggerFactory,
                    std::shared_ptr<base::Messenger> messages, std::string category)
        : DataAccessBase(provider), mapper_(std::move(mapper)),
          logger_(loggerFactory->CreateLogger(category)), messages_(std::move(messages)),
          category_(std::move(category))
    {}

    // Raised with the service as sender after each successful write.
    base::Event<const void*> Changed;

    async::Task<void> DeleteAsync(base::Guid key)
    {
        auto provider = provider_;
        auto work = [key](Connection& connection) { return connection.DeleteByKey<TEntity>(key); };
        co_await provider->RunWriteAsync(std::move(work));
        co_await PostWriteAsync();
    }
    virtual async::Task<void> DeleteAsync(base::Guid key, async::CancellationToken token, bool flag)
    {
        (void)flag;
        async::ThrowIfCancellationRequested(token);
        co_await DeleteAsync(key);
    }

    // Inserts a model without a key (which receives one) and updates one with a key; a model
    // whose key has no row yet is inserted. Answers the stored state.
    virtual async::Task<TModel> SaveAsync(TModel model, async::CancellationToken token, bool flag)
    {
        (void)flag;
        const auto started = std::chrono::steady_clock::now();
        async::ThrowIfCancellationRequested(token);
        auto provider = provider_;
        auto mapper = mapper_;
        const bool hasKey = model.Id.has_value();
        const TEntity entity = ToEntity(model);
        auto write = [entity, hasKey](Connection& connection) {
            if (hasKey && connection.Update(entity) > 0)
                return 1;
            return connection.Insert(entity);
        };
        co_await provider->RunWriteAsync(std::move(write));
        co_await PostWriteAsync();
        logger_->Debug("{} saved one {} in {} ms", category_, TEntity::Table().Name,
                       ElapsedMs(started));
        co_return mapper->template Map<TModel>(entity);
    }

    // New models first (inserted), then the ones with a key (written whether or not their row
    // exists), each group in transactions of 500 rows.
    async::Task<std::vector<TModel>> SaveAllAsync(std::vector<TModel> models,
                                                  async::CancellationToken token)
    {
        const auto started = std::chrono::steady_clock::now();
        auto mapper = mapper_;
        std::vector<TModel> fresh;
        std::vector<TModel> existing;
        for (auto& model : models)
            (model.Id ? existing : fresh).push_back(std::move(model));
        std::vector<TEntity> result;
        result.reserve(fresh.size() + existing.size());
        // The models are given up: their texts move into the rows instead of being copied.
        auto inserts = ToEntities(std::move(fresh));
        auto updates = ToEntities(std::move(existing));
        if (!inserts.empty())
            co_await WriteRowsInBatchesAsync(inserts, WriteMode::Insert, token);
        if (!updates.empty())
            co_await WriteRowsInBatchesAsync(updates, WriteMode::Upsert, token);
        result.insert(result.end(), std::make_move_iterator(inserts.begin()),
                      std::make_move_iterator(inserts.end()));
        result.insert(result.end(), std::make_move_iterator(updates.begin()),
                      std::make_move_iterator(updates.end()));
        logger_->Debug("{} saved {} {} rows in {} ms", category_, result.size(),
                       TEntity::Table().Name, ElapsedMs(started));
        co_await PostWriteAsync();
        co_return mapper->template MapList<TModel>(std::move(result));
    }

    async::Task<std::int64_t> InsertRowAsync(TEntity entity)
    {
        auto provider = provider_;
        auto work = [entity](Connection& connection) {
            return std::int64_t{connection.Insert(entity)};
        };
        auto count = co_await provider->RunWriteAsync(std::move(work));
        co_return count;
    }
    async::Task<std::int64_t> UpdateRowAsync(TEntity entity)
    {
        auto provider = provider_;
        auto work = [entity](Connection& connection) {
            return std::int64_t{connection.Update(entity)};
        };
        auto count = co_await provider->RunWriteAsync(std::move(work));
        co_return count;
    }

    enum class WriteMode { Insert, Upsert };

    // One unit of work: consecutive transactions of at most 500 rows. A failing transaction is
    // rolled back and ends the work; the ones before it stay.
    async::Task<void> WriteInBatchesAsync(std::vector<TEntity> entities,
                                          WriteMode mode = WriteMode::Upsert,
                                          async::CancellationToken token = {})
    {
        co_await WriteRowsInBatchesAsync(entities, mode, token);
    }

    void OnChanged()
    {
        if (Changed.SubscriberCount() > 0)
            Changed.Raise(this);
    }

    // A playlist's load rewrites its content past the data services: each such message raises
    // Changed, so whoever follows this service reads again. The handler is kept for as long as
    // the returned handle; drop it before the service.
    [[nodiscard]] base::Subscription SubscribeToMessages()
    {
        auto handler = [this](const models::PlaylistContentChangedMessage&) { OnChanged(); };
        return messages_->template Subscribe<models::PlaylistContentChangedMessage>(
            std::move(handler));
    }
    // Follows those messages for as long as the service lives: for the services whose rows a
    // playlist's load rewrites, or whose readers join them.
    void FollowMessages() { following_ = SubscribeToMessages(); }

protected:
    // WriteInBatchesAsync over rows the caller keeps alive until the task completes (no copy of
    // them is made).
    async::Task<void> WriteRowsInBatchesAsync(std::span<const TEntity> entities, WriteMode mode,
                                              async::CancellationToken token)
    {
        auto provider = provider_;
        auto work = [entities, mode, token](Connection& connection) {
            for (std::size_t start = 0; start < entities.size(); start += kWriteBatchSize) {
                async::ThrowIfCancellationRequested(token);
                const auto end = std::min(entities.size(), start + kWriteBatchSize);
                auto batch = [&] {
                    connection.WriteRows(
                        std::span<const TEntity>(entities).subspan(start, end - start),
                        mode == WriteMode::Insert ? Connection::RowWrite::Insert
                                                  : Connection::RowWrite::Upsert);
                };
                connection.RunInTransaction(batch);
            }
        };
        co_await provider->ExecuteAsync(std::move(work));
    }

    virtual TEntity ToEntity(const TModel& model) const = 0;
    // Moves what it can out of the models.
    virtual std::vector<TEntity> ToEntities(std::vector<TModel>&& models) const = 0;

    // After every successful write.
    virtual async::Task<void> PostWriteAsync()
    {
        OnChanged();
        co_return;
    }

    static long long ElapsedMs(std::chrono::steady_clock::time_point started)
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - started)
            .count();
    }

    std::shared_ptr<Mapper> mapper_;
    std::shared_ptr<base::ILogger> logger_;
    std::shared_ptr<base::Messenger> messages_;
    std::string category_;

private:
    // Last, so it is dropped first: no message reaches a service being destroyed.
    base::Subscription following_;
};

// A data service whose conversions go through the mapper.
template <typename TEntity, typename TModel>
class DataService : public DataServiceBase<TEntity, TModel> {
public:
    DataService(std::shared_ptr<DatabaseProvider> provider,
                std::shared_ptr<DatabaseOptions> options, std::shared_ptr<Mapper> mapper,
                std::shared_ptr<base::ILoggerFactory> loggerFactory,
                std::shared_ptr<base::Messenger> messages, std::string category = "DataService")
        : DataServiceBase<TEntity, TModel>(std::move(provider), mapper, std::move(loggerFactory),
                                           std::move(messages), std::move(category))
    {
        (void)options;
    }

protected:
    TEntity ToEntity(const TModel& model) const override
    {
        return this->mapper_->template Map<TEntity>(model);
    }
    std::vector<TEntity> ToEntities(std::vector<TModel>&& models) const override
    {
        return this->mapper_->template MapList<TEntity>(std::move(models));
    }
};

} // namespace tavlo::data
