#include "core/data/DatabaseFault.h"

#include "DataTestFixture.h"
#include "core/data/Entities.h"
#include "core/data/LocalDatabase.h"
#include "core/data/LocalDatabaseOptions.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavlo::data {
namespace {

namespace fs = std::filesystem;

// Opens the database in `folder` and writes rows to it until something fails; answers the
// failure's message ("" when nothing failed).
std::string OpenAndWrite(const fs::path& folder)
{
    try {
        auto options =
            std::make_shared<LocalDatabaseOptions>(std::make_shared<testing::FolderSource>(folder));
        LocalDatabase database(options, std::make_shared<base::RecordingLoggerFactory>());
        for (int i = 0; i < 2000; ++i) {
            StoredRecordB row;
            row.Id = testing::Key(i);
            row.Text = std::string(1000, static_cast<char>('a' + i % 26));
            database.GetConnection().Insert(row);
        }
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

// What the child may not do: write files beyond a size (a full disk) or write what it does
// not own (root is made an ordinary user for that).
struct Limits {
    std::optional<rlim_t> fileSize;
    bool ordinaryUser = false;
};

// Runs OpenAndWrite in a child process under `limits` and answers its message.
std::string OpenAndWriteInChild(const fs::path& folder, const Limits& limits)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        if (limits.fileSize) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{*limits.fileSize, *limits.fileSize};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (limits.ordinaryUser && ::geteuid() == 0 &&
            (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        const auto message = OpenAndWrite(folder);
        (void)!::write(pipeEnds[1], message.data(), message.size());
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string message;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child ended abnormally";
    return message;
}

struct FaultCase {
    std::string name;
    std::function<void(const fs::path& folder)> prepare;
    Limits limits;
    // Each of these, with PATH replaced by the database's path, is in the message.
    std::vector<std::string> expected;
};

std::ostream& operator<<(std::ostream& out, const FaultCase& c)
{
    return out << c.name;
}

class DatabaseFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(DatabaseFaultTest, TheMessageSaysWhatHappenedAndWhatToDo)
{
    tavlo::testing::TempDir dir;
    const auto& c = GetParam();
    if (c.prepare)
        c.prepare(dir.Path());
    const auto message = OpenAndWriteInChild(dir.Path(), c.limits);
    ::chmod(dir.Path().c_str(), 0700); // so the folder can be removed
    const auto path = (dir / LocalDatabaseOptions::kFileName).string();
    for (auto expected : c.expected) {
        if (const auto at = expected.find("PATH"); at != std::string::npos)
            expected.replace(at, 4, path);
        EXPECT_NE(message.find(expected), std::string::npos)
            << "\"" << expected << "\" is not in: " << message;
    }
}

void WriteGarbage(const fs::path& folder)
{
    std::ofstream(folder / LocalDatabaseOptions::kFileName) << std::string(8192, 'g');
}

// A database file that exists but may not be written, in a folder the user may enter.
void MakeReadOnly(const fs::path& folder)
{
    std::ofstream(folder / LocalDatabaseOptions::kFileName).flush();
    ::chmod((folder / LocalDatabaseOptions::kFileName).c_str(), 0444);
    ::chmod(folder.c_str(), 0755);
}

// A database file that may be written, in a folder that may not: the write-ahead log cannot be
// made beside it.
void MakeFolderReadOnly(const fs::path& folder)
{
    std::ofstream(folder / LocalDatabaseOptions::kFileName).flush();
    ::chmod((folder / LocalDatabaseOptions::kFileName).c_str(), 0666);
    ::chmod(folder.c_str(), 0555);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DatabaseFaultTest,
    ::testing::Values(
        FaultCase{"Damaged",
                  WriteGarbage,
                  {},
                  {"the database at PATH is damaged", ": move it away to start afresh"}},
        FaultCase{"ReadOnly",
                  MakeReadOnly,
                  Limits{std::nullopt, true},
                  {"the database at PATH cannot be written",
                   ": give your user write access to it and to its folder, or move it away"}},
        FaultCase{"ReadOnlyFolder",
                  MakeFolderReadOnly,
                  Limits{std::nullopt, true},
                  {"the database at PATH cannot be written",
                   ": give your user write access to it and to its folder, or move it away"}},
        FaultCase{"FullDiskWhileCreating",
                  nullptr,
                  Limits{8192, false},
                  {"the disk holding the database at PATH is full", ": free some space"}},
        FaultCase{"FullDiskWhileWriting",
                  nullptr,
                  Limits{512 * 1024, false},
                  {"the disk holding the database at PATH is full", ": free some space"}}),
    [](const auto& info) { return info.param.name; });

TEST(DatabaseFaultExplainTest, FaultsOfTheProgramKeepSqlitesWords)
{
    EXPECT_FALSE(DatabaseFault::Explain(1 /* SQLITE_ERROR */, 0, "x.db", "no such table"));
    EXPECT_FALSE(DatabaseFault::Explain(19 /* SQLITE_CONSTRAINT */, 0, "x.db", "UNIQUE"));
}

} // namespace
} // namespace tavlo::data
