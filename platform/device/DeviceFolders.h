#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tavlo::device {

// The folders the application may write to, on the XDG base directories (base::AppFolders).
// Every call reads the environment again and creates the folder when it is missing.
class DeviceFolders {
public:
    // The user's documents kept by the application ($XDG_DATA_HOME/tavlo/Documents).
    static std::filesystem::path PersonalFolder();
    // Files the application can fetch again ($XDG_CACHE_HOME/tavlo).
    static std::filesystem::path CacheFolder();
    // The container shared by the programs of one application group
    // ($XDG_DATA_HOME/tavlo/groups/<group>); none for an empty group identifier or one that is
    // not a plain folder name.
    static std::optional<std::filesystem::path> GroupContainer(const std::string& groupIdentifier);
};

} // namespace tavlo::device
