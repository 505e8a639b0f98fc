/*
 * Checks the socket over which a second start of the application hands its line to the one already
 * running. A channel listens on a socket file in a temporary folder, and Send plays the second
 * process. Received collects what the channel's callback delivers and lets the test wait for it.
 */
#include "app/shell/startup/InstanceChannel.h"

#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sys/stat.h>

namespace tavlo::shell {
namespace {

class Received {
public:
    void Add(std::string line)
    {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::move(line));
        changed_.notify_all();
    }
    // There is no time limit, so the count must not exceed the lines that will arrive. The
    // condition also covers lines added before the wait began, and the result is copied under the
    // lock.
    std::vector<std::string> WaitFor(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return lines_.size() >= count; });
        return lines_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
};

TEST(InstanceChannel, ASecondProcessHandsItsLineToTheOwner)
{
    tavlo::testing::TempDir folder;
    const auto socket = folder / InstanceChannel::kSocketName;
    // Declared before the channel, whose callback refers to it until the channel is destroyed.
    Received received;
    {
        InstanceChannel channel(socket, [&](std::string line) { received.Add(std::move(line)); });
        struct stat info {};
        ASSERT_EQ(::stat(socket.c_str(), &info), 0);
        // The mask 0077 keeps the permission bits of group and others.
        EXPECT_EQ(info.st_mode & 0077, 0u) << "only the owner may connect";
        EXPECT_TRUE(InstanceChannel::Send(socket, "tavlo:https://example.org/a.m3u"));
        // Send reports success even here, so true doesn't mean that the owner accepted the line.
        EXPECT_TRUE(
            InstanceChannel::Send(socket, std::string(InstanceChannel::kMaximumLine + 10, 'x')));
        EXPECT_TRUE(InstanceChannel::Send(socket, "https://example.org/b.m3u"));
        // The over-long line is dropped; the others arrive in order.
        EXPECT_EQ(received.WaitFor(2), (std::vector<std::string>{"tavlo:https://example.org/a.m3u",
                                                                 "https://example.org/b.m3u"}));
    }
    // Leaving the block destroyed the channel, which removes its file.
    EXPECT_FALSE(std::filesystem::exists(socket));
    EXPECT_FALSE(InstanceChannel::Send(socket, "nobody listens"));
}

TEST(InstanceChannel, AStaleSocketFileIsReplaced)
{
    tavlo::testing::TempDir folder;
    const auto socket = folder / InstanceChannel::kSocketName;
    // A plain file stands in the way; binding a socket to an existing path fails unless it is
    // removed first.
    std::ofstream(socket) << "left by a crash";
    Received received;
    InstanceChannel channel(socket, [&](std::string line) { received.Add(std::move(line)); });
    EXPECT_TRUE(InstanceChannel::Send(socket, "https://example.org/c.m3u"));
    EXPECT_EQ(received.WaitFor(1).front(), "https://example.org/c.m3u");
}

} // namespace
} // namespace tavlo::shell
