#pragma once

#include <filesystem>

namespace tavlo::base {

// Folders and files that belong to Tavlo are readable by their owner only (folders 0700, files
// 0600), whatever the process's umask and whatever mode an older version or the user left behind.
// Narrowing takes group and other permissions away and never adds any: a folder the owner made
// read-only stays read-only.
// Failures are std::runtime_error with a message naming the path and the reason.
class OwnerOnlyFiles {
public:
    // Creates `folder` and any missing parent (each new one owner-only) and narrows `folder`
    // itself to owner-only. Parents that already exist are left as they are: they are not ours.
    static void CreateFolder(const std::filesystem::path& folder);
    // Creates the missing folders of `folder` owner-only and leaves existing ones as they are (a
    // destination the user chose is not narrowed). Never throws: answers whether it is there now.
    static bool CreateMissingFolders(const std::filesystem::path& folder) noexcept;
    // Narrows an existing file to owner-only; a missing file is not an error.
    static void NarrowFile(const std::filesystem::path& file);
    // Narrows the open file `fd` (named `file` in messages) to owner-only.
    static void NarrowOpenFile(int fd, const std::filesystem::path& file);
};

} // namespace tavlo::base
