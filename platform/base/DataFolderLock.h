#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <variant>

namespace tavlo::base {

// One process owns a data folder at a time: two writing to the same database and files undo each
// other's work. The owner holds an exclusive lock on `tavlo.lock` in the folder for its life (the
// system drops it when the process ends, however it ends), and writes its process id into the
// file so a second process can say who owns the folder.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "tavlo.lock";

    // The folder is owned by another process.
    struct Owned {
        std::filesystem::path lockFile;
        // The owner's process id, when it could be read.
        std::optional<pid_t> owner;
        std::string Describe() const;
    };

    // Takes the lock, or answers who holds it. Throws std::runtime_error naming the path and the
    // reason when the lock file cannot be made.
    static std::variant<std::unique_ptr<DataFolderLock>, Owned>
    Acquire(const std::filesystem::path& folder);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    DataFolderLock(std::filesystem::path path, int fd);

    std::filesystem::path path_;
    int fd_;
};

} // namespace tavlo::base
