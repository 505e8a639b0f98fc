#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace tavlo::base {

// A log file that starts anew each local day ("tavlo-YYYY-MM-DD.log"), moves on to a numbered
// file of the same day once a file reaches the size limit ("tavlo-YYYY-MM-DD.1.log", ...), and
// keeps only the newest `maxFiles` files of the folder. The folder and the files are owner-only.
// A file that cannot be written is reported once on standard error. Thread-safe.
class RollingLogFile {
public:
    using Now = std::function<std::chrono::system_clock::time_point()>;
    struct Options {
        std::filesystem::path folder;
        std::string baseName = "tavlo";
        std::uint64_t maxFileBytes = 1ull << 30;
        std::size_t maxFiles = 31;
        Now now = [] { return std::chrono::system_clock::now(); };
    };

    explicit RollingLogFile(Options options);
    ~RollingLogFile();
    RollingLogFile(const RollingLogFile&) = delete;
    RollingLogFile& operator=(const RollingLogFile&) = delete;

    // Appends `line` and a newline.
    void Append(std::string_view line);
    void Flush();
    std::filesystem::path CurrentPath() const;

private:
    void OpenFor(const std::string& day, int index);
    void RemoveOldFiles();
    void ReportFailure(const char* what);

    Options options_;
    mutable std::mutex mutex_;
    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
    std::string day_;
    int index_ = 0;
    std::uint64_t size_ = 0;
    bool failureReported_ = false;
};

} // namespace tavlo::base
