/*
 * Exercises Connection on real SQLite files: file modes, values read back, error contents, the
 * statement cache, transactions and the column check of TableQuery. The fixture opens a new
 * database for each test, so a test creates the tables it needs before writing. The test of file
 * modes works without the fixture because it must set the umask before the first open.
 */
#include "core/data/Connection.h"
#include "core/data/Entities.h"
#include "core/data/SqliteError.h"
#include "core/data/TableQuery.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tavlo::data {
namespace {

using base::Guid;

class ConnectionTest : public ::testing::Test {
protected:
    // Declared before connection_ because members are built in order and destroyed in reverse: the
    // folder exists before the file is opened, and the fixture lets go of the connection before
    // the folder goes.
    tavlo::testing::TempDir dir_;
    std::shared_ptr<Connection> connection_ = Connection::Open(dir_ / "test.db");
};

TEST_F(ConnectionTest, FileIsCreatedReadableByItsOwnerOnly)
{
    struct stat info {};
    ASSERT_EQ(::stat((dir_ / "test.db").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);
}

// The mask 07777 keeps the special bits as well as the permissions, so an unexpected one fails the
// comparison too. The answer for a missing file, 01000, equals neither 0600 nor 0700.
unsigned ModeOf(const std::filesystem::path& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return 01000; // missing: never an expected mode
    return info.st_mode & 07777;
}

// Under umask 000 the database and the files SQLite keeps beside it are owner-only, and those
// left wider by an older version are narrowed when the database is opened again.
TEST(ConnectionModesTest, TheDatabaseAndItsCompanionFilesAreOwnerOnly)
{
    tavlo::testing::TempDir dir;
    const auto path = dir / "nested" / "test.db";
    // The umask belongs to the whole process. At 0 it removes no permission bits, so narrow modes
    // can only come from the code under test; it is put back after the second open.
    const mode_t previous = ::umask(0);
    auto first = Connection::Open(path);
    // WAL mode followed by a write makes SQLite create the -wal and -shm files that the loop looks
    // at.
    first->Scalar("PRAGMA journal_mode = WAL");
    first->CreateTable<DownloadEntity>();
    const std::vector<std::string> suffixes = {"", "-wal", "-shm"};
    for (const auto& suffix : suffixes) {
        EXPECT_EQ(ModeOf(path.string() + suffix), 0600u) << "new " << suffix;
        ::chmod((path.string() + suffix).c_str(), 0644);
    }
    EXPECT_EQ(ModeOf(dir / "nested"), 0700u);

    // The first connection stays open here, since SQLite removes the companion files when the last
    // connection closes and there would be nothing left to narrow.
    auto second = Connection::Open(path);
    ::umask(previous);
    for (const auto& suffix : suffixes)
        EXPECT_EQ(ModeOf(path.string() + suffix), 0600u) << "left wider " << suffix;
}

TEST_F(ConnectionTest, RowsRoundTripWithAbsentValuesAsNull)
{
    connection_->CreateTable<DownloadEntity>();
    DownloadEntity row;
    row.Id = Guid::NewSequential();
    // Pasted into the SQL text, this value would end its literal early; reading it back unchanged
    // shows it was stored purely as data.
    row.Text1 = "it's \"quoted\"; DROP TABLE Downloads; --";
    row.State = 3;
    row.ScheduledStart = base::DateTime(2026, 5, 1, 10, 0, 0, base::DateTimeKind::Utc);
    ASSERT_EQ(connection_->Insert(row), 1);

    const auto back = connection_->Find<DownloadEntity>(row.Id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Text1, row.Text1);
    EXPECT_FALSE(back->Text2.has_value());
    EXPECT_EQ(back->State, 3);
    EXPECT_EQ(back->ScheduledStart, row.ScheduledStart);
    EXPECT_FALSE(back->ScheduledStop.has_value());
    EXPECT_EQ(connection_->Scalar("SELECT COUNT(*) FROM Downloads WHERE ScheduledStop IS NULL"), 1);
}

TEST_F(ConnectionTest, ErrorsCarryTheResultCodeAndTheStatement)
{
    try {
        connection_->Execute("SELECT * FROM Missing");
        FAIL() << "no error";
    } catch (const SqliteError& error) {
        EXPECT_EQ(error.Code(), 1);
        EXPECT_NE(std::string(error.what()).find("Missing"), std::string::npos);
    }
}

TEST_F(ConnectionTest, ArgumentCountMustMatchThePlaces)
{
    EXPECT_THROW(connection_->Scalar("SELECT ?", {}), SqliteError);
}

TEST_F(ConnectionTest, StatementsAreCachedByText)
{
    connection_->Scalar("SELECT 1");
    connection_->Scalar("SELECT 1");
    connection_->Scalar("SELECT 2");
    // Three calls but two distinct texts, so the repeated one adds no entry.
    EXPECT_EQ(connection_->CachedStatementCount(), 2u);
}

TEST_F(ConnectionTest, AStatementInUseIsNotLentTwice)
{
    connection_->Execute("CREATE TABLE Numbers (Value INTEGER)");
    for (int i = 1; i <= 3; ++i)
        connection_->Execute("INSERT INTO Numbers VALUES (?)", {std::int64_t{i}});
    const std::string sql = "SELECT Value FROM Numbers WHERE Value >= ? ORDER BY Value";
    std::vector<std::pair<std::int64_t, std::int64_t>> seen;
    // The outer read is bound to 2 and visits 2 and 3; the inner one is bound to 1 and answers its
    // first row, 1, each time. Sharing one statement would rebind and reset the outer read in the
    // middle of its loop.
    connection_->ForEachRow(sql, {std::int64_t{2}}, [&](const Statement& row) {
        // The same text again while the outer read is still stepping.
        seen.emplace_back(row.GetInt64(0), connection_->Scalar(sql, {std::int64_t{1}}));
    });
    EXPECT_EQ(seen, (std::vector<std::pair<std::int64_t, std::int64_t>>{{2, 1}, {3, 1}}));
    EXPECT_EQ(connection_->Scalar(sql, {std::int64_t{3}}), 3);
}

TEST_F(ConnectionTest, FailingTransactionRollsBack)
{
    connection_->CreateTable<StoredRecordB>();
    StoredRecordB row;
    row.Id = Guid::NewSequential();
    // The first insert succeeds and the second breaks the key, so a count of 0 proves that the
    // first was undone as well. The later insert of the same row shows the connection can start a
    // new transaction after the failure.
    EXPECT_THROW(connection_->RunInTransaction([&] {
        connection_->Insert(row);
        connection_->Insert(row); // same key
    }),
                 SqliteError);
    EXPECT_EQ(TableQuery<StoredRecordB>(*connection_).Count(), 0);
    connection_->RunInTransaction([&] { connection_->Insert(row); });
    EXPECT_EQ(TableQuery<StoredRecordB>(*connection_).Count(), 1);
}

TEST_F(ConnectionTest, TableQueryRefusesUnknownColumns)
{
    connection_->CreateTable<StoredRecordB>();
    TableQuery<StoredRecordB> query(*connection_);
    // SQL cannot bind a column name as a parameter, so the name is checked in Where itself, before
    // the query is run.
    EXPECT_THROW(query.Where("Text; DROP TABLE RecordsB", Compare::Equal, nullptr),
                 std::invalid_argument);
}

} // namespace
} // namespace tavlo::data
