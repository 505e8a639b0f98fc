#include "core/data/LocalDatabase.h"

#include "core/data/Entities.h"
#include "core/data/EntrySearchIndex.h"
#include "platform/async/RunOn.h"

#include <stdexcept>

namespace tavlo::data {

namespace {

// Every entity with a table, in creation order: owners before the rows that refer to them. A
// database written before a table existed gets it when it is next opened.
template <typename... E> struct EntityList {
    static void CreateAll(Connection& connection, base::ILogger& logger)
    {
        (Create<E>(connection, logger), ...);
    }
    template <typename T> static void Create(Connection& connection, base::ILogger& logger)
    {
        static_assert(std::is_base_of_v<PersistedEntity, T>);
        logger.Debug("Creating table {} when missing", T::Table().Name);
        connection.CreateTable<T>();
    }
};

using PersistedEntities =
    EntityList<StoredRecordA, ChannelEntity, SectionEntity, DownloadEntity, StoredRecordB,
               StoredRecordC, StoredRecordD, ProgrammeEntity, StoredLinkRecord, StoredRecordE,
               StoredRecordF, StoredRecordG, PlaylistStateEntity>;

} // namespace

const std::vector<std::string>& LocalDatabase::StartupStatements()
{
    static const std::vector<std::string> statements = {
        "PRAGMA journal_mode = WAL",
        "PRAGMA synchronous = NORMAL",
        "PRAGMA foreign_keys = ON",
        // 64 MiB keeps the hot key and list indexes of a large playlist in memory.
        "PRAGMA cache_size = -65536",
        // Checkpoint after 64 MiB of log, not 4 MiB: a large playlist save then writes each hot
        // index page to the file a few times instead of hundreds.
        "PRAGMA wal_autocheckpoint = 16384",
        // Another writer makes a statement wait, not fail: a guide import writes through a
        // connection of its own and holds the write lock for its whole length (seconds for a
        // large guide), and a second instance may hold the file.
        "PRAGMA busy_timeout = 60000",
    };
    return statements;
}

const std::vector<std::string>& LocalDatabase::RetiredIndexes()
{
    static const std::vector<std::string> indexes = {
        // Every item's mark: replaced by an index of the marked items only.
        "IX_Channels_Flag_ContentKind_Position",
        // The search's index in position order: replaced by one that leads with the kind.
        "IX_Channels_Position__ContentKind__Name__OwnerKey",
    };
    return indexes;
}

LocalDatabase::LocalDatabase(std::shared_ptr<DatabaseOptions> options,
                             std::shared_ptr<base::ILoggerFactory> loggerFactory,
                             base::TimeSpan waitLimit)
    : logger_(loggerFactory->CreateLogger("LocalDatabase")), waitLimit_(waitLimit)
{
    if (!options->StoreDatesAsTicks())
        throw std::invalid_argument("database " + options->DatabasePath().string() +
                                    ": dates stored as text are not supported");
    const auto path = options->DatabasePath();
    logger_->Info("Opening the local database at {}", path.string());
    connection_ = Connection::Open(path);
    CreateTables();
}

LocalDatabase::~LocalDatabase() = default;

void LocalDatabase::ResetInterruptedLoads(Connection& connection)
{
    // One process owns the database (the data folder's lock), so at open no load runs: a playlist
    // still "updating", "downloaded" or "storing" was cut off by a kill, which left its earlier
    // content in place. It is failed, so the user sees it can be loaded again. Written only when
    // there is one, so a database that is read-only but sound still opens.
    const std::string interrupted = std::string(" FROM ") + PlaylistStateEntity::Table().Name +
                                    " WHERE State IN (" + std::to_string(kStateDownloaded) + ", " +
                                    std::to_string(kStateUpdating) + ", " +
                                    std::to_string(kStateStoring) + ")";
    if (connection.Scalar("SELECT COUNT(*)" + interrupted) == 0)
        return;
    logger_->Warning("Playlist loads cut off by the end of an earlier run are marked failed");
    connection.Execute("UPDATE " + PlaylistStateEntity::Table().Name +
                       " SET State = " + std::to_string(kStateFailed) +
                       " WHERE rowid IN (SELECT rowid" + interrupted + ")");
}

void LocalDatabase::CreateTables()
{
    // The whole start-up runs in one exclusive section so no unit of work can come between.
    auto& connection = *connection_;
    // The settings (the write-ahead log first) come before the tables, which are made in one
    // transaction: a new database is then not synced to disk after each of its dozens of
    // statements (on a busy disk a first start waited about a second for that before its
    // window showed anything).
    logger_->Debug("Running the start-up statements");
    for (const auto& statement : StartupStatements())
        connection.Scalar(statement);
    connection.RunInTransaction([&] {
        for (const auto& index : RetiredIndexes())
            connection.Execute("DROP INDEX IF EXISTS " + index);
        PersistedEntities::CreateAll(connection, *logger_);
        ResetInterruptedLoads(connection);
    });
    logger_->Debug("Creating the entry search index when missing");
    EntrySearchIndex::Create(connection);
    logger_->Debug("The local database is ready");
}

async::Task<bool> LocalDatabase::TryRunExclusiveAsync(std::function<void(Connection&)> work)
{
    auto held = co_await gate_.LockAsync(waitLimit_);
    if (!held) {
        logger_->Warning("A unit of database work was not run: the database stayed busy for {} s",
                         waitLimit_.TotalSeconds());
        co_return false;
    }
    auto connection = connection_;
    auto call = [&work, connection] { work(*connection); };
    co_await async::RunOnPool(std::move(call));
    co_return true;
}

async::Task<void> LocalDatabase::CloseAsync()
{
    auto connection = connection_;
    auto close = [connection] { connection->Close(); };
    co_await async::RunOnPool(std::move(close));
}

} // namespace tavlo::data
