#include "platform/base/RollingLogFile.h"

#include "platform/base/OwnerOnlyFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace tavlo::base {

namespace fs = std::filesystem;

namespace {
std::string LocalDay(std::chrono::system_clock::time_point when)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}
} // namespace

RollingLogFile::RollingLogFile(Options options) : options_(std::move(options))
{
    OwnerOnlyFiles::CreateFolder(options_.folder);
}

RollingLogFile::~RollingLogFile()
{
    if (file_)
        std::fclose(file_);
}

void RollingLogFile::OpenFor(const std::string& day, int index)
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    day_ = day;
    index_ = index;
    // Skip numbered files of the day that are already full, so a restart continues where it was.
    for (;;) {
        const std::string suffix = index_ == 0 ? "" : "." + std::to_string(index_);
        path_ = options_.folder / (options_.baseName + "-" + day_ + suffix + ".log");
        std::error_code error;
        const auto existing = fs::file_size(path_, error);
        size_ = error ? 0 : existing;
        if (size_ < options_.maxFileBytes)
            break;
        ++index_;
    }
    // Logs may carry account names: only the owner reads them, also a file left wider before.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        file_ = ::fdopen(fd, "a");
    } else {
        ReportFailure("open");
    }
    RemoveOldFiles();
}

void RollingLogFile::RemoveOldFiles()
{
    std::vector<fs::directory_entry> logs;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(options_.folder, error)) {
        const auto name = entry.path().filename().string();
        if (entry.is_regular_file() && name.starts_with(options_.baseName + "-") &&
            name.ends_with(".log"))
            logs.push_back(entry);
    }
    if (logs.size() <= options_.maxFiles)
        return;
    std::sort(logs.begin(), logs.end(), [](const auto& a, const auto& b) {
        std::error_code ignored;
        const auto ta = a.last_write_time(ignored);
        const auto tb = b.last_write_time(ignored);
        return ta != tb ? ta < tb : a.path() < b.path();
    });
    for (std::size_t i = 0; i + options_.maxFiles < logs.size(); ++i)
        if (logs[i].path() != path_)
            fs::remove(logs[i].path(), error);
}

void RollingLogFile::Append(std::string_view line)
{
    std::lock_guard lock(mutex_);
    const auto day = LocalDay(options_.now());
    if (!file_ || day != day_)
        OpenFor(day, 0);
    else if (size_ + line.size() + 1 > options_.maxFileBytes && size_ > 0)
        OpenFor(day_, index_ + 1);
    if (!file_)
        return;
    const bool written = std::fwrite(line.data(), 1, line.size(), file_) == line.size() &&
                         std::fputc('\n', file_) != EOF;
    if (!written)
        ReportFailure("write");
    size_ += line.size() + 1;
}

void RollingLogFile::Flush()
{
    std::lock_guard lock(mutex_);
    if (file_ && std::fflush(file_) != 0)
        ReportFailure("write");
}

void RollingLogFile::ReportFailure(const char* what)
{
    // A log that cannot be written (a full disk, most often) must not hide the lines the user
    // needs; say so once on standard error, where the console shows it.
    const int error = errno;
    if (failureReported_)
        return;
    failureReported_ = true;
    std::fprintf(stderr, "tavlo: cannot %s the log file %s: %s\n", what, path_.c_str(),
                 std::strerror(error));
}

fs::path RollingLogFile::CurrentPath() const
{
    std::lock_guard lock(mutex_);
    return path_;
}

} // namespace tavlo::base
