/*
 * Reloads a stored playlist in a child process that is killed in the middle of its database writes
 * or runs out of disk space, then opens the database left behind and checks what survived. The
 * fixture loads a first version into a template folder and leaves the next version in the playlist
 * file. Each reload test copies that folder, lets the child work on the copy and opens the copy
 * only after the child has ended. What is found must be the old content or the new content as a
 * whole, with the marks that belong to it.
 */
#include "CoordinatorFixture.h"

#include "core/data/PlaylistContentService.h"
#include "testing/TempDir.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>

namespace tavlo::app::testing {
namespace {

namespace fs = std::filesystem;

// What a child process of the fault tests ended with.
struct ChildEnd {
    // Stays -1 unless the child exits by itself, so a killed child cannot be taken for one that
    // returned 0.
    int ExitCode = -1; // -1 when a signal ended it
    int Signal = 0;
    std::string Output;
};

// Runs the fault child (see core/app/faultchild) with fork and exec, so that it has threads of
// its own, and waits for its end.
ChildEnd RunChild(const std::vector<std::string>& arguments)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        throw std::runtime_error("no pipe for the child");
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        // execv needs a list that ends with a null pointer. The entries point into the caller's
        // strings, which live on until the program is replaced; if execv returns at all it has
        // failed, and the child leaves with 127.
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(TAVLO_PLAYLIST_FAULT_CHILD));
        for (const auto& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(TAVLO_PLAYLIST_FAULT_CHILD, argv.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    // The parent has given up its own write end by now. With that end still open, the read loop
    // below would never see the end of the output.
    ChildEnd end;
    char buffer[256];
    // The output is drained before waitpid, because a child blocked on a full pipe would never end
    // and both processes would wait for each other.
    for (ssize_t read; (read = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        end.Output.append(buffer, static_cast<std::size_t>(read));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status))
        end.ExitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        end.Signal = WTERMSIG(status);
    return end;
}

// A playlist of `count` entries in ten groups, entries from `first` on; each name is padded
// to `nameLength` characters, which makes the content large beside the database.
std::string Playlist(int first, int count, std::size_t nameLength = 0)
{
    std::string text = "#EXTM3U\n";
    for (int i = first; i < first + count; ++i) {
        auto name = "Entry " + std::to_string(i);
        // Taking the larger of the two lengths means that resize only ever pads: with nameLength
        // 0, "Entry 12" keeps its 8 characters.
        name.resize(std::max(name.size(), nameLength), '.');
        text += "#EXTINF:-1 tvg-id=\"e" + std::to_string(i) + "\" group-title=\"Group " +
                std::to_string(i % 10) + "\"," + name + "\nhttp://streams.test/" +
                std::to_string(i) + "\n";
    }
    return text;
}

// A stored playlist of 600 entries with 60 of them marked, and its next version in which 500
// of the old entries (48 of them marked) stay and 300 are new.
class PlaylistFaultTest : public ::testing::Test {
protected:
    static constexpr int kEntries = 600;

    PlaylistFaultTest()
    {
        file_ = (files_ / "list.m3u").string();
        Write(Playlist(0, kEntries));
        // The stack is local to the constructor, so it is gone before a test copies the folder it
        // wrote to.
        auto stack = Open(template_.Path());
        auto outcome = Wait(stack.coordinator->AddOrReloadAsync(Record(), {}));
        if (!outcome.Loaded())
            throw std::runtime_error("the first load failed: " + outcome.Reason);
        // The key is stored in the database files, so it is valid in every copy of the template as
        // well.
        playlist_ = *outcome.Playlist.Id;
        // Every tenth entry is marked.
        stack.database->GetConnection().Execute(
            "UPDATE Channels SET Flag = 1 WHERE Position % 10 = 0");
        oldMarks_ = Marks(stack);
        oldEntries_ = Keys(stack);
        // Entries 100 to 899: 100 to 599 were stored before, 600 to 899 are new, and 0 to 99 drop
        // out. The long names apply to this version only.
        Write(Playlist(100, kEntries + 200, 400));
    }

    void Write(const std::string& text) { std::ofstream(file_, std::ios::binary) << text; }
    // Carries no key, yet loading it a second time is expected to reach the playlist already
    // stored, not to add another.
    models::ServiceRecordK Record() const
    {
        models::ServiceRecordK playlist;
        playlist.Text1 = "Fault"; // the playlist's name
        playlist.Text3 = file_;
        return playlist;
    }
    PlaylistStack Open(const fs::path& folder)
    {
        PlaylistStack::Parts parts;
        parts.Folder = folder;
        parts.Loggers = std::make_shared<base::RecordingLoggerFactory>();
        parts.Clock = std::make_shared<base::SystemClock>();
        parts.Messages = std::make_shared<base::Messenger>();
        parts.Notifier = std::make_shared<RecordingNotificationSink>();
        parts.Dialogs = std::make_shared<mvvm::RecordingDialogService>();
        parts.TextTrigger = std::make_shared<PlaylistTextInbox>();
        return PlaylistStack(parts);
    }
    template <typename T> T Wait(async::Task<T> task) { return async::SyncWait(std::move(task)); }
    // The stream addresses of the marked entries.
    std::set<std::string> Marks(PlaylistStack& stack)
    {
        // Marks are compared by address, so that they can be matched with the entry numbers of the
        // new version.
        std::set<std::string> marks;
        for (const auto& entry : Wait(stack.repository->GetMarkedEntriesAsync(playlist_, {})))
            marks.insert(entry.Text3.value_or(""));
        return marks;
    }
    std::set<std::string> Keys(PlaylistStack& stack)
    {
        // Entry keys tell whether the very same rows are still there, which equal names or
        // addresses would not prove.
        std::set<std::string> keys;
        for (const auto& entry : Wait(stack.repository->GetEntriesAsync(playlist_, {})))
            keys.insert(entry.Id->ToString());
        return keys;
    }
    // A fresh copy of the stored playlist's database folder.
    fs::path CopyOfTemplate(const std::string& name)
    {
        // The name must be new within runs_, since copying onto files that already exist fails.
        const auto folder = runs_ / name;
        fs::copy(template_.Path(), folder, fs::copy_options::recursive);
        return folder;
    }
    // The marks the new version keeps: the old marks whose entries are still in it.
    std::set<std::string> CarriedMarks() const
    {
        std::set<std::string> carried;
        for (const auto& mark : oldMarks_)
            if (std::stoi(mark.substr(mark.rfind('/') + 1)) >= 100)
                carried.insert(mark);
        return carried;
    }

    tavlo::testing::TempDir files_;
    tavlo::testing::TempDir template_;
    tavlo::testing::TempDir runs_;
    std::string file_;
    base::Guid playlist_;
    std::set<std::string> oldMarks_;
    std::set<std::string> oldEntries_;
};

TEST_F(PlaylistFaultTest, AReloadKilledAtAnyOfTenPointsKeepsEveryMark)
{
    ASSERT_EQ(oldMarks_.size(), 60u);
    // The count run does a complete reload and prints how many writes it made. That number sets
    // the range for the kill points.
    const auto counted = RunChild({"count", CopyOfTemplate("count").string(), file_});
    ASSERT_EQ(counted.ExitCode, 0) << counted.Output;
    const long writes = std::stol(counted.Output);
    ASSERT_GT(writes, 20) << "too few writes to spread ten kill points over";
    {
        // Unharmed, the reload carries the marks over.
        auto stack = Open(runs_ / "count");
        // The counting child has already reloaded this folder, so it serves as the example of a
        // finished reload.
        EXPECT_EQ(Keys(stack).size(), static_cast<std::size_t>(kEntries + 200));
        EXPECT_EQ(Marks(stack), CarriedMarks());
    }

    struct Point {
        long Write;
        bool Killed = false;
        bool Old = false;
        bool New = false;
    };
    std::vector<Point> points;
    // Spreads the points evenly from the first write to the last: 100 writes give 1, 12, 23 and so
    // on up to 100. With more than 20 writes no two points coincide, which also keeps the folder
    // names below apart.
    for (long i = 0; i < 10; ++i)
        points.push_back({1 + (writes - 1) * i / 9});
    for (auto& point : points) {
        SCOPED_TRACE("killed at write " + std::to_string(point.Write) + " of " +
                     std::to_string(writes));
        const auto folder = CopyOfTemplate("kill-" + std::to_string(point.Write));
        const auto end = RunChild({"kill", folder.string(), file_, std::to_string(point.Write)});
        // A child that finished or failed by itself would prove nothing about a kill, so the
        // signal is checked first.
        point.Killed = end.Signal == SIGKILL;
        EXPECT_TRUE(point.Killed) << "exit " << end.ExitCode << ": " << end.Output;

        auto stack = Open(folder);
        EXPECT_EQ(stack.database->GetConnection().Scalar("SELECT COUNT(*) FROM RecordsD"), 1);
        const auto keys = Keys(stack);
        const auto marks = Marks(stack);
        // Old content must have the identical keys. New content is recognised by its 800 entries
        // against the old 600, so a mixture of both fails unless it happens to have that size.
        point.Old = keys == oldEntries_;
        point.New = keys.size() == static_cast<std::size_t>(kEntries + 200);
        EXPECT_TRUE(point.Old || point.New) << keys.size() << " entries";
        EXPECT_EQ(marks, point.Old ? oldMarks_ : CarriedMarks());
        // The join counts only memberships whose entry exists, so entries stored without their
        // memberships show up as a lower number.
        EXPECT_EQ(stack.database->GetConnection().Scalar(
                      "SELECT COUNT(*) FROM Memberships JOIN Channels ON Channels.Id = "
                      "Memberships.ItemId"),
                  static_cast<std::int64_t>(keys.size()));
    }
    // A kill before the swap's commit finds the old content.
    EXPECT_TRUE(points.front().Old);
}

TEST_F(PlaylistFaultTest, AFullDiskFailsTheReloadKeepsTheOldContentAndLeavesTheDatabaseUsable)
{
    const auto folder = CopyOfTemplate("full");

    const auto end = RunChild({"full", folder.string(), file_, "40000"});

    // The child is expected to meet the full disk as an ordinary failure and exit by itself, not
    // to be ended by a signal.
    EXPECT_EQ(end.ExitCode, 3) << end.Output;
    EXPECT_NE(end.Output.find("not enough disk space"), std::string::npos) << end.Output;
    for (const auto& file : fs::directory_iterator(folder)) {
        // SQLite's write-ahead log may be missing altogether, but if it is there it must have been
        // cut back to nothing.
        if (file.path().string().ends_with("-wal")) {
            EXPECT_EQ(file.file_size(), 0u) << "the log keeps the disk full";
        }
    }
    auto stack = Open(folder);
    EXPECT_EQ(Keys(stack), oldEntries_);
    EXPECT_EQ(Marks(stack), oldMarks_);
    // With space again, the same reload goes through and keeps the marks.
    const auto outcome = Wait(stack.coordinator->AddOrReloadAsync(Record(), {}));
    ASSERT_TRUE(outcome.Loaded()) << outcome.Reason;
    EXPECT_EQ(Marks(stack), CarriedMarks());
}

TEST_F(PlaylistFaultTest, AFullDiskOnAFirstAddStoresNothing)
{
    tavlo::testing::TempDir fresh;
    // Replaces the version left by the constructor. The folder is empty too, so there is no
    // earlier content to fall back on.
    Write(Playlist(0, kEntries, 400));
    const auto end = RunChild({"full", fresh.Path().string(), file_, "20000"});

    EXPECT_EQ(end.ExitCode, 3) << end.Output;
    EXPECT_NE(end.Output.find("not enough disk space"), std::string::npos) << end.Output;
    auto stack = Open(fresh.Path());
    // Neither the playlist's row nor a part of its entries may stay behind.
    EXPECT_EQ(stack.database->GetConnection().Scalar("SELECT COUNT(*) FROM RecordsD"), 0);
    EXPECT_EQ(stack.database->GetConnection().Scalar("SELECT COUNT(*) FROM Channels"), 0);
}

} // namespace
} // namespace tavlo::app::testing
