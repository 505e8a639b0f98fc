#pragma once

// The real executable, run as a user would run it, in a child process with its own folders.

#include "testing/FileText.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tavlo::apptest {

namespace fs = std::filesystem;

inline std::string ReadFolder(const fs::path& folder)
{
    std::string all;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file())
            all += tavlo::testing::ReadFile(entry.path());
    return all;
}

// One run of the executable in the folders of `home`, with `arguments`.
class TavloRun {
public:
    TavloRun(const fs::path& home, std::vector<std::string> arguments)
        : home_(home), arguments_(std::move(arguments))
    {
        for (const auto& [variable, folder] :
             {std::pair{"XDG_DATA_HOME", "data"}, std::pair{"XDG_CACHE_HOME", "cache"},
              std::pair{"XDG_STATE_HOME", "state"}, std::pair{"XDG_CONFIG_HOME", "config"}})
            variables_[variable] = (home / folder).string();
        variables_["HOME"] = home.string();
        // The desktop's theme picks the palette's mode; the test machine's own must not.
        variables_["GTK_THEME"] = "Adwaita:dark";
    }

    TavloRun& Set(const std::string& variable, const std::string& value)
    {
        variables_[variable] = value;
        return *this;
    }
    // Files may grow to `bytes` at most, as on a disk that is full beyond them.
    TavloRun& LimitFileSize(rlim_t bytes)
    {
        fileSize_ = bytes;
        return *this;
    }
    TavloRun& Arguments(std::vector<std::string> arguments)
    {
        arguments_ = std::move(arguments);
        return *this;
    }

    // Runs to the end; `exitCode` is -signal when a signal ended it. The output goes through
    // pipes, which no file size limit of the child reaches.
    void Run()
    {
        int out[2];
        int err[2];
        ASSERT_EQ(::pipe(out), 0);
        ASSERT_EQ(::pipe(err), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (const auto& [variable, value] : variables_)
                ::setenv(variable.c_str(), value.c_str(), 1);
            ::dup2(out[1], 1);
            ::dup2(err[1], 2);
            for (int fd : {out[0], out[1], err[0], err[1]})
                ::close(fd);
            // The executable itself must survive the limit: the child keeps the signal's default.
            std::signal(SIGXFSZ, SIG_DFL);
            if (fileSize_) {
                const rlimit limit{*fileSize_, *fileSize_};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            // Root would write where the test forbids it; without these two capabilities the
            // permission bits bind it as they bind any user.
            if (::geteuid() == 0) {
                ::prctl(PR_CAPBSET_DROP, 1 /* CAP_DAC_OVERRIDE */, 0, 0, 0);
                ::prctl(PR_CAPBSET_DROP, 2 /* CAP_DAC_READ_SEARCH */, 0, 0, 0);
            }
            std::vector<char*> argv{const_cast<char*>(TAVLO_EXECUTABLE)};
            for (auto& argument : arguments_)
                argv.push_back(argument.data());
            argv.push_back(nullptr);
            ::execv(TAVLO_EXECUTABLE, argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(err[1]);
        pollfd ends[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
        std::string* texts[2] = {&standardOutput, &standardError};
        for (int open = 2; open > 0;) {
            if (::poll(ends, 2, -1) < 0)
                break;
            for (int i = 0; i < 2; ++i) {
                if (ends[i].fd < 0 || ends[i].revents == 0)
                    continue;
                char buffer[4096];
                const auto n = ::read(ends[i].fd, buffer, sizeof buffer);
                if (n > 0) {
                    texts[i]->append(buffer, static_cast<std::size_t>(n));
                } else {
                    ::close(ends[i].fd);
                    ends[i].fd = -1;
                    --open;
                }
            }
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }

    int exitCode = 0;
    std::string standardOutput;
    std::string standardError;

private:
    fs::path home_;
    std::map<std::string, std::string> variables_;
    std::optional<rlim_t> fileSize_;
    std::vector<std::string> arguments_;
};

} // namespace tavlo::apptest
