/*
 * Creates folders and tightens permission bits through POSIX calls. CreateFolder walks the path
 * from its first part down, has MakeOne create the missing levels and then hands the target to
 * Narrow, which NarrowFile also uses with the file mask. Failures surface as exceptions, except in
 * CreateMissingFolders, which turns them into a yes or no.
 */
#include "platform/base/OwnerOnlyFiles.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

namespace tavlo::base {

namespace fs = std::filesystem;

namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

[[noreturn]] void Fail(const std::string& what, const fs::path& path, int error)
{
    throw std::runtime_error("cannot " + what + " " + path.string() + ": " + std::strerror(error));
}

// mkdir applies the umask, which may only narrow the mode; chmod makes it exact.
void MakeOne(const fs::path& folder)
{
    if (::mkdir(folder.c_str(), kFolderMode) == 0) {
        ::chmod(folder.c_str(), kFolderMode);
        return;
    }
    // Saved before stat can overwrite errno. EEXIST with a folder in place means it appeared after
    // the caller's check, which counts as success.
    const int error = errno;
    struct stat info {};
    if (error == EEXIST && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return;
    Fail("create the folder", folder, error);
}

// Takes away what group and others may do, and nothing else: an owner who made a file read-only
// keeps it read-only. A missing path is left missing.
void Narrow(const fs::path& path, mode_t ownerOnly)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return;
        Fail("reach", path, errno);
    }
    // 07777 keeps the file type bits out of the test, so chmod runs only when a permission outside
    // the mask is set: with mask 0600, 0644 becomes 0600 and 0444 becomes 0400.
    if ((info.st_mode & ~ownerOnly & 07777) != 0 &&
        ::chmod(path.c_str(), info.st_mode & ownerOnly) != 0)
        throw std::runtime_error("cannot make " + path.string() +
                                 " owner-only: " + std::strerror(errno));
}

} // namespace

void OwnerOnlyFiles::CreateFolder(const fs::path& folder)
{
    const fs::path normal = folder.lexically_normal();
    fs::path partial;
    for (const auto& part : normal) {
        partial /= part;
        // A trailing slash yields an empty last part, and the root is not something mkdir could
        // make.
        if (part.empty() || part == normal.root_directory())
            continue;
        struct stat info {};
        if (::stat(partial.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode))
                throw std::runtime_error("cannot create the folder " + folder.string() + ": " +
                                         partial.string() + " is a file, not a folder");
            continue;
        }
        if (errno != ENOENT)
            Fail("reach the folder", partial, errno);
        MakeOne(partial);
    }
    Narrow(folder, kFolderMode);
}

bool OwnerOnlyFiles::CreateMissingFolders(const fs::path& folder) noexcept
{
    std::error_code error;
    if (fs::is_directory(folder, error))
        return true;
    try {
        CreateFolder(folder);
        return true;
    } catch (...) {
        // The exception alone does not prove the folder is absent, since another process may have
        // made it meanwhile, so the disk is asked again; a lookup error gives false.
        return fs::is_directory(folder, error);
    }
}

void OwnerOnlyFiles::NarrowFile(const fs::path& file)
{
    Narrow(file, kFileMode);
}

// Working on the descriptor changes the file that is open, even if the path has since come to name
// another one.
void OwnerOnlyFiles::NarrowOpenFile(int fd, const fs::path& file)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        Fail("reach the file", file, errno);
    if ((info.st_mode & ~kFileMode & 07777) != 0 && ::fchmod(fd, info.st_mode & kFileMode) != 0)
        throw std::runtime_error("cannot make " + file.string() +
                                 " owner-only: " + std::strerror(errno));
}

} // namespace tavlo::base
