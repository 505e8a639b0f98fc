/*
 * Checks that a data folder has one owner at a time, across processes. OwnerProcess forks a child
 * that takes the lock, and two pipes keep parent and child in step: one reports that the lock was
 * tried, the other tells the child to end. The tests then call Acquire in the parent and look at
 * which alternative comes back.
 */
#include "platform/base/DataFolderLock.h"

#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace tavlo::base {
namespace {

using tavlo::testing::TempDir;

// A second process holds the folder until the test writes to `release`.
class OwnerProcess {
public:
    explicit OwnerProcess(const std::filesystem::path& folder)
    {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        EXPECT_EQ(::pipe(release_), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            auto lock = DataFolderLock::Acquire(folder);
            const char held = std::holds_alternative<std::unique_ptr<DataFolderLock>>(lock);
            (void)!::write(ready[1], &held, 1);
            // The child blocks here with the lock held. It then leaves through _exit, which runs
            // no destructors, so the lock ends with the process and not through DataFolderLock's
            // own cleanup.
            char ignored = 0;
            (void)!::read(release_[0], &ignored, 1);
            ::_exit(0);
        }
        char held = 0;
        // Waits until the child has tried to lock; without this the parent could call Acquire
        // first and win.
        EXPECT_EQ(::read(ready[0], &held, 1), 1);
        EXPECT_TRUE(held) << "the owner process did not get the lock";
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~OwnerProcess() { Stop(); }

    void Stop()
    {
        // Makes a second call harmless, as when the destructor follows an explicit Stop.
        if (pid_ <= 0)
            return;
        (void)!::write(release_[1], "x", 1);
        // Once waitpid returns the child is gone, so an Acquire after Stop does not race with its
        // exit.
        int status = 0;
        ::waitpid(pid_, &status, 0);
        ::close(release_[0]);
        ::close(release_[1]);
        pid_ = -1;
    }
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int release_[2] = {-1, -1};
};

TEST(DataFolderLockTest, ASecondProcessIsToldWhoOwnsTheFolder)
{
    TempDir dir;
    OwnerProcess owner(dir.Path());

    const auto second = DataFolderLock::Acquire(dir.Path());
    ASSERT_TRUE(std::holds_alternative<DataFolderLock::Owned>(second));
    const auto& owned = std::get<DataFolderLock::Owned>(second);
    EXPECT_EQ(owned.owner, owner.Pid());
    EXPECT_EQ(owned.Describe(), "another Tavlo process (process " + std::to_string(owner.Pid()) +
                                    ") is using the data folder " + dir.Path().string() +
                                    "; close it first, or wait until it has finished");
}

TEST(DataFolderLockTest, TheFolderIsFreeOnceItsOwnerHasEnded)
{
    TempDir dir;
    OwnerProcess owner(dir.Path());
    owner.Stop();

    const auto next = DataFolderLock::Acquire(dir.Path());
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<DataFolderLock>>(next));
}

TEST(DataFolderLockTest, TheLockFileCannotBeMadeUnderAFile)
{
    TempDir dir;
    {
        std::ofstream(dir / "data") << "x";
    }
    // The path names a regular file, so nothing can be created beneath it.
    EXPECT_THROW(DataFolderLock::Acquire(dir / "data"), std::runtime_error);
}

} // namespace
} // namespace tavlo::base
