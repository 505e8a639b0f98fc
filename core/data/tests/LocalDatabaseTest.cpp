/*
 * Exercises the SQLite database under the data layer: the tables and indexes that opening creates
 * or replaces, the settings in force afterwards, and the locking of units of work. The schema
 * tests alter the file by hand through Db(), call Open() again, and then read sqlite_master or a
 * query plan. The locking tests pass lambdas to RunAsync or RunWriteAsync and wait for the tasks.
 * In the busy tests one unit keeps the lock until a second one has given up.
 */
#include "DataTestFixture.h"

#include "core/data/Entities.h"
#include "core/data/LocalStore3.h"
#include "core/data/TableQuery.h"
#include "platform/async/RunOn.h"
#include "platform/async/WhenAll.h"
#include "testing/Waiting.h"

#include <sys/stat.h>

#include <atomic>
#include <future>

namespace tavlo::data {
namespace {

using testing::DataTest;

class LocalDatabaseTest : public DataTest {
protected:
    // The names of the Channels indexes whose statement mentions `column`, in order.
    std::string ChannelIndexesOn(const std::string& column)
    {
        std::string names;
        // The LIKE runs over the whole CREATE INDEX text, so a column named only in a WHERE clause
        // counts too. Indexes SQLite makes by itself have a NULL sql and are left out. The inner
        // ORDER BY fixes the order of the joined names.
        Db().ForEachRow("SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master "
                        "WHERE type = 'index' AND tbl_name = 'Channels' AND sql LIKE ? ORDER BY "
                        "name)",
                        {"%" + column + "%"},
                        [&](const Statement& row) { names = row.GetText(0); });
        return names;
    }
    // SQLite's plan for `sql`, a line a step.
    std::string PlanOf(const std::string& sql, const SqlArgs& args)
    {
        std::string plan;
        // Column 3 of EXPLAIN QUERY PLAN holds the readable detail, after the id, the parent and
        // an unused column.
        Db().ForEachRow("EXPLAIN QUERY PLAN " + sql, args,
                        [&](const Statement& row) { plan += row.GetText(3) + "\n"; });
        return plan;
    }
};

TEST_F(LocalDatabaseTest, FirstOpenCreatesEveryTableAndReopenKeepsRows)
{
    const char* tables[] = {"RecordsA", "Channels", "Sections", "Downloads",
                            "RecordsB", "RecordsC", "RecordsD", "Programmes",
                            "Links",    "Owners",   "RecordsF", "Memberships"};
    for (const char* table : tables)
        EXPECT_EQ(
            Db().Scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?",
                        {ToSqlValue(table)}),
            1)
            << table;

    StoredRecordB row;
    row.Id = testing::Key(1);
    row.Text = "kept";
    Db().Insert(row);
    // The second Open meets a file whose tables already exist, so creating them must neither fail
    // nor clear the row.
    Open();
    Open();
    const auto back = Db().Find<StoredRecordB>(row.Id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Text, "kept");
}

TEST_F(LocalDatabaseTest, ADatabaseWrittenBeforeTheStateTableGetsItWhenOpened)
{
    StoredRecordB row;
    row.Id = testing::Key(1);
    row.Text = "kept";
    Db().Insert(row);
    // Dropping the table leaves a file like one written before the table existed. The row inserted
    // above shows that Open adds what is missing without rebuilding the rest.
    Db().Execute("DROP TABLE PlaylistStates");
    Open();
    EXPECT_EQ(Db().Scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = "
                          "'PlaylistStates'"),
              1);
    EXPECT_EQ(Db().Scalar("SELECT COUNT(*) FROM PlaylistStates"), 0);
    ASSERT_TRUE(Db().Find<StoredRecordB>(row.Id));
}

TEST_F(LocalDatabaseTest, TheMarkIndexOfEveryRowIsReplacedByOneOfTheMarkedRows)
{
    // A database of an earlier version, with an index of every item's mark.
    Db().Execute("DROP INDEX IF EXISTS IX_Channels_ContentKind__Position_WHERE_Flag___1");
    Db().Execute("CREATE INDEX IX_Channels_Flag_ContentKind_Position ON Channels (Flag, "
                 "ContentKind, Position)");
    Open();
    // Names are joined with spaces, so this equality also fails if the old index is still there
    // beside the new one.
    EXPECT_EQ(ChannelIndexesOn("Flag"), "IX_Channels_ContentKind__Position_WHERE_Flag___1");

    // The marked lists, with the mark bound as the store binds it, read that index.
    const auto plan =
        PlanOf("SELECT * FROM Channels WHERE ContentKind = ? AND Flag = ? ORDER BY Position",
               {ToSqlValue(0), ToSqlValue(true)});
    // SQLite may use an index of only some rows when the query's own terms imply that condition.
    // Here the mark arrives as a parameter, so PlanOf needs the bound values as well as the SQL.
    EXPECT_NE(plan.find("IX_Channels_ContentKind__Position_WHERE_Flag___1"), std::string::npos)
        << plan;
}

TEST_F(LocalDatabaseTest, TheSearchIndexInPositionOrderIsReplacedByOneLedByTheKind)
{
    // A database of an earlier version, with the search's index in position order.
    Db().Execute("DROP INDEX IX_Channels_ContentKind__Position__Name__OwnerKey");
    Db().Execute("CREATE INDEX IX_Channels_Position__ContentKind__Name__OwnerKey ON Channels "
                 "(Position, ContentKind, Name, OwnerKey)");
    Open();
    EXPECT_EQ(ChannelIndexesOn("Name"), "IX_Channels_ContentKind__Position__Name__OwnerKey");

    // A search of one kind reads that kind's rows in position order, with no sorting.
    const auto plan =
        PlanOf(LocalStore3::BuildSearchStatement(models::ContentKind::Film, std::nullopt, {}),
               {std::string("%x%")});
    // The "(ContentKind=?)" part shows a seek on the leading column; a scan of the whole index
    // would not print it.
    EXPECT_NE(plan.find("IX_Channels_ContentKind__Position__Name__OwnerKey (ContentKind=?)"),
              std::string::npos)
        << plan;
    // SQLite reports a separate sort as a temporary B-tree. With the kind fixed by equality, the
    // index already yields rows by Position, so none is needed.
    EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << plan;
}

TEST_F(LocalDatabaseTest, StartupStatementsTakeEffect)
{
    struct stat info {};
    ASSERT_EQ(::stat(options_->DatabasePath().c_str(), &info), 0);
    // The mask drops the file type bits; 0600 lets only the owning user read and write the file.
    EXPECT_EQ(info.st_mode & 0777, 0600);
    std::string mode;
    Db().ForEachRow("PRAGMA journal_mode", {}, [&](const Statement& s) { mode = s.GetText(0); });
    EXPECT_EQ(mode, "wal");
    // WAL mode is recorded in the database file, but foreign_keys and synchronous belong to the
    // connection and must be set again at each open. A synchronous value of 1 is NORMAL.
    EXPECT_EQ(Db().Scalar("PRAGMA foreign_keys"), 1);
    EXPECT_EQ(Db().Scalar("PRAGMA synchronous"), 1);
}

TEST_F(LocalDatabaseTest, OptionsPointIntoTheFolderAndStoreTicks)
{
    EXPECT_EQ(options_->DatabasePath(), dir_.Path() / "tavlo.db");
    EXPECT_TRUE(options_->StoreDatesAsTicks());
    EXPECT_EQ(options_->BatchSize(), 500);
}

// Differs from usable options in one answer, StoreDatesAsTicks, so that the refusal can be put
// down to it.
class TextDatesOptions : public DatabaseOptions {
public:
    explicit TextDatesOptions(std::filesystem::path path) : path_(std::move(path)) {}
    std::filesystem::path DatabasePath() const override { return path_; }
    bool StoreDatesAsTicks() const override { return false; }
    std::int32_t BatchSize() const override { return 500; }
    std::filesystem::path path_;
};

TEST_F(LocalDatabaseTest, DatesAsTextAreRefused)
{
    auto options = std::make_shared<TextDatesOptions>(dir_ / "other.db");
    // The check happens in the constructor, before any unit of work could write dates in the wrong
    // form.
    EXPECT_THROW(LocalDatabase(options, loggers_), std::invalid_argument);
}

TEST_F(LocalDatabaseTest, UnitsOfWorkNeverOverlap)
{
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    std::vector<async::Task<int>> tasks;
    for (int i = 0; i < 8; ++i) {
        auto work = [&inside, &overlapped, i](Connection& connection) {
            // fetch_add returns the count before the increment, so anything but 0 means another
            // unit is still inside.
            if (inside.fetch_add(1) != 0)
                overlapped = true;
            // Fifty inserts keep each unit inside long enough for an overlap to show.
            for (int j = 0; j < 50; ++j) {
                StoredRecordB row;
                // Unit 3 writes keys 300 to 349, so no two units share a key and the final count
                // is 8 * 50 = 400.
                row.Id = testing::Key(i * 100 + j);
                connection.Insert(row);
            }
            inside.fetch_sub(1);
            return i;
        };
        tasks.push_back(database_->RunAsync(std::move(work)));
    }
    const auto results = Wait(async::WhenAll(std::move(tasks)));
    EXPECT_EQ(results.size(), 8u);
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(TableQuery<StoredRecordB>(Db()).Count(), 400);
}

TEST_F(LocalDatabaseTest, FailingWorkReleasesTheLock)
{
    // The return type is spelled out because a body that only throws would be deduced as void.
    auto failing = [](Connection&) -> int { throw std::runtime_error("work failed"); };
    EXPECT_THROW(Wait(database_->RunAsync(std::move(failing))), std::runtime_error);
    auto next = [](Connection& connection) { return connection.Scalar("SELECT 7"); };
    // The answer 7 cannot be confused with the 0 that an integer read gives when it could not get
    // the lock.
    EXPECT_EQ(Wait(database_->RunAsync(std::move(next))), 7);
}

// One unit holds the lock until the other has given up; the other's outcome depends on
// whether it reads or writes.
class BusyDatabaseTest : public DataTest {
protected:
    // A wait of 50 ms makes the contender give up quickly while the holder still has the lock.
    BusyDatabaseTest() { Open(base::TimeSpan::FromMilliseconds(50)); }

    // Runs the contender while another unit holds the lock, and returns its value or rethrows its
    // error. The holder signals once it is inside, the contender is awaited after that signal, and
    // its end releases the holder. Both tasks finish before this returns, which keeps the locals
    // they point to alive for long enough.
    template <typename T> T WhileBusy(async::Task<T> contender)
    {
        std::promise<void> started;
        std::promise<void> release;
        auto startedFuture = started.get_future().share();
        auto releaseFuture = release.get_future().share();
        auto hold = [&started, releaseFuture](Connection&) {
            started.set_value();
            // The wait is bounded, so a contender that never finishes fails the test instead of
            // hanging it.
            releaseFuture.wait_for(tavlo::testing::kHangGuard);
            return 1;
        };
        auto holder = database_->RunAsync(std::move(hold));
        std::optional<T> result;
        std::exception_ptr failure;
        // This coroutine captures nothing and takes all it needs as parameters, since those are
        // kept in the coroutine's own frame while captures would live in the lambda object.
        auto contend = [](std::shared_future<void> startedFuture, async::Task<T> contender,
                          std::promise<void>* release, std::optional<T>* result,
                          std::exception_ptr* failure) -> async::Task<int> {
            auto waitStarted = [startedFuture] {
                startedFuture.wait_for(tavlo::testing::kHangGuard);
            };
            // The blocking wait goes to the pool so that it does not hold up the thread running
            // this coroutine.
            co_await async::RunOnPool(std::move(waitStarted));
            try {
                auto value = co_await std::move(contender);
                result->emplace(std::move(value));
            } catch (...) {
                *failure = std::current_exception();
            }
            // Reached after success and failure alike, because the catch stores the exception. If
            // it escaped instead, the holder would sit until its guard ran out.
            release->set_value();
            co_return 0;
        };
        std::vector<async::Task<int>> both;
        both.push_back(std::move(holder));
        both.push_back(contend(startedFuture, std::move(contender), &release, &result, &failure));
        Wait(async::WhenAll(std::move(both)));
        // Rethrown here, on the test's own thread, where EXPECT_THROW can see it.
        if (failure)
            std::rethrow_exception(failure);
        return std::move(*result);
    }
};

TEST_F(BusyDatabaseTest, ReadGivesUpWithTheDefaultAndOneLogLine)
{
    std::atomic<bool> ran{false};
    auto read = [&ran](Connection&) {
        ran = true;
        return std::int64_t{42};
    };
    // The result is the default 0 and not 42, because the lambda never ran.
    EXPECT_EQ(WhileBusy(database_->RunAsync(std::move(read))), 0);
    EXPECT_FALSE(ran);
    int lines = 0;
    for (const auto& line : loggers_->Lines())
        if (line.message.find("was not run") != std::string::npos)
            ++lines;
    EXPECT_EQ(lines, 1);
}

TEST_F(BusyDatabaseTest, SkippedWriteIsReportedNotPretendedDone)
{
    std::atomic<bool> ran{false};
    auto write = [&ran](Connection&) {
        ran = true;
        return 1;
    };
    // A write has no harmless default: returning one would look like success to the caller, so a
    // skipped write must throw.
    EXPECT_THROW(WhileBusy(database_->RunWriteAsync(std::move(write))), DatabaseBusyError);
    EXPECT_FALSE(ran);
}

} // namespace
} // namespace tavlo::data
