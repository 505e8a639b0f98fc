#pragma once

#include "platform/async/Task.h"

#include <memory>
#include <string>

namespace tavlo::deviceservices {

// Where the application group's identifier comes from (the application's configuration).
class FolderSettings {
public:
    virtual ~FolderSettings() = default;
    virtual std::string AppGroupIdentifier() const = 0;
};

// A desktop application belongs to no application group: its root is the personal folder.
class NoAppGroup : public FolderSettings {
public:
    std::string AppGroupIdentifier() const override { return {}; }
};

// Where the application's files live: a root folder (the application group's shared container
// when there is one, else the personal folder), the cache folder, and three data folders below
// the root that are created on first use; and the folder of the log files. Nothing is cached: every
// call asks again, so a subclass that overrides one of the four base folders moves every folder
// built on it. Any thread.
class FileSystemService {
public:
    static constexpr const char* kFirstDataFolderName = "Data";
    static constexpr const char* kSecondDataFolderName = "Downloads";
    static constexpr const char* kThirdDataFolderName = "Imports";

    explicit FileSystemService(std::shared_ptr<FolderSettings> settings);
    virtual ~FileSystemService() = default;

    virtual std::string AppGroupIdentifier() const;
    virtual std::string RootFolder() const;
    virtual std::string CacheFolder() const;
    virtual std::string PersonalFolder() const;
    // Where the log files are written (the state folder's "logs"), created if missing.
    virtual std::string LogFolder() const;

    // Each throws std::runtime_error, naming the path and the reason, when the folder cannot be
    // created; new folders are owner-only.
    std::string FirstDataFolder() const;
    std::string SecondDataFolder() const;
    // Fails before any task exists when the folder cannot be created.
    async::Task<std::string> ThirdDataFolderAsync() const;

    // Creates the folder (with its parents) when nothing is there; answers the path.
    static std::string EnsureFolder(const std::string& path);

private:
    std::shared_ptr<FolderSettings> settings_;
};

} // namespace tavlo::deviceservices
