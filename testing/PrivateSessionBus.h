#pragma once

#include <csignal>
#include <filesystem>
#include <string>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavlo::testing {

// A session bus of the test's own: a dbus-daemon started by it, ended and reaped by its pid, so
// no test talks to the desktop it runs on. Address() is empty when dbus-daemon is not installed
// or did not start.
class PrivateSessionBus {
public:
    PrivateSessionBus()
    {
        if (!HasDaemon())
            return;
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        const std::string printAddress = "--print-address=" + std::to_string(fds[1]);
        const char* arguments[] = {"dbus-daemon", "--session", "--nofork", printAddress.c_str(),
                                   nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const int spawned = ::posix_spawnp(&pid_, "dbus-daemon", &actions, nullptr,
                                           const_cast<char* const*>(arguments), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (spawned != 0) {
            pid_ = 0;
            ::close(fds[0]);
            return;
        }
        // The daemon writes its address once it listens; a read that ends without a line
        // means it failed to start.
        char buffer[512];
        std::string line;
        ssize_t got = 0;
        while (line.find('\n') == std::string::npos &&
               (got = ::read(fds[0], buffer, sizeof buffer)) > 0)
            line.append(buffer, std::size_t(got));
        ::close(fds[0]);
        if (const auto end = line.find('\n'); end != std::string::npos)
            address_ = line.substr(0, end);
    }
    ~PrivateSessionBus()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    static bool HasDaemon()
    {
        for (const auto* folder : {"/usr/bin", "/bin", "/usr/local/bin"})
            if (std::filesystem::exists(std::filesystem::path(folder) / "dbus-daemon"))
                return true;
        return false;
    }
    const std::string& Address() const { return address_; }

private:
    std::string address_;
    pid_t pid_ = 0;
};

} // namespace tavlo::testing
