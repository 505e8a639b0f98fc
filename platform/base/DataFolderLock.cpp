#include "platform/base/DataFolderLock.h"

#include "platform/base/OwnerOnlyFiles.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavlo::base {

namespace {

std::optional<pid_t> ReadOwner(int fd)
{
    char text[32] = {};
    const auto n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0)
        return std::nullopt;
    pid_t pid = 0;
    const auto result = std::from_chars(text, text + n, pid);
    if (result.ec != std::errc{} || pid <= 0)
        return std::nullopt;
    return pid;
}

} // namespace

std::string DataFolderLock::Owned::Describe() const
{
    std::string text = "another Tavlo process";
    if (owner)
        text += " (process " + std::to_string(*owner) + ")";
    text += " is using the data folder " + lockFile.parent_path().string() +
            "; close it first, or wait until it has finished";
    return text;
}

std::variant<std::unique_ptr<DataFolderLock>, DataFolderLock::Owned>
DataFolderLock::Acquire(const std::filesystem::path& folder)
{
    OwnerOnlyFiles::CreateFolder(folder);
    const auto path = folder / kFileName;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot create the lock file " + path.string() + ": " +
                                 std::strerror(errno));
    ::fchmod(fd, 0600);
    // flock, not fcntl: its lock belongs to this open file, so nothing else in the process (the
    // database closing its own descriptors, for one) can drop it by accident.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EINTR)
            continue;
        if (error == EWOULDBLOCK) {
            Owned owned{path, ReadOwner(fd)};
            ::close(fd);
            return owned;
        }
        ::close(fd);
        throw std::runtime_error("cannot lock " + path.string() + ": " + std::strerror(error));
    }
    // The id is for messages only; the lock itself is what counts, so a failed write is no error.
    const std::string pid = std::to_string(::getpid());
    if (::ftruncate(fd, 0) == 0)
        (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(path, fd));
}

DataFolderLock::DataFolderLock(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd)
{}

DataFolderLock::~DataFolderLock()
{
    // Closing the descriptor releases the lock. The file stays: removing it would let a third
    // process lock a new file while a second one still holds the old one.
    ::close(fd_);
}

} // namespace tavlo::base
