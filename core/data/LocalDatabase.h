#pragma once

#include "core/data/DatabaseOptions.h"
#include "core/data/DatabaseProvider.h"
#include "platform/async/AsyncLock.h"
#include "platform/base/Logger.h"
#include "platform/base/TimeSpan.h"

#include <memory>

namespace tavlo::data {

// The application's database: opens the file, creates every entity's table that is missing,
// runs the start-up statements, then runs units of work one at a time behind a single-entry
// lock. A unit that cannot get the lock within the wait limit is not run.
class LocalDatabase : public DatabaseProvider {
public:
    static constexpr base::TimeSpan kDefaultWaitLimit =
        base::TimeSpan(15 * base::TimeSpan::kTicksPerSecond);

    // Throws std::invalid_argument when the options ask for dates stored as text, SqliteError
    // when the file cannot be opened or prepared.
    LocalDatabase(std::shared_ptr<DatabaseOptions> options,
                  std::shared_ptr<base::ILoggerFactory> loggerFactory,
                  base::TimeSpan waitLimit = kDefaultWaitLimit);
    ~LocalDatabase() override;

    Connection& GetConnection() override { return *connection_; }
    Connection& GetWriteConnection() override { return *connection_; }
    async::Task<bool> TryRunExclusiveAsync(std::function<void(Connection&)> work) override;
    async::Task<void> CloseAsync();

    // The start-up statements, in the order they run.
    static const std::vector<std::string>& StartupStatements();
    // Indexes earlier versions made that no query needs any more, dropped at start-up.
    static const std::vector<std::string>& RetiredIndexes();

    // The stored playlist states a load passes through, and the one a failed load ends in.
    static constexpr int kStateFailed = 1;
    static constexpr int kStateDownloaded = 2;
    static constexpr int kStateUpdating = 5;
    static constexpr int kStateStoring = 6;

private:
    void CreateTables();
    void ResetInterruptedLoads(Connection& connection);

    async::AsyncLock gate_;
    std::shared_ptr<base::ILogger> logger_;
    std::shared_ptr<Connection> connection_;
    base::TimeSpan waitLimit_;
};

} // namespace tavlo::data
