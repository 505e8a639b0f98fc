/*
 * Works out folder paths on demand. The data folders start from the virtual RootFolder, which
 * prefers the group's container over the personal folder, and then pass through EnsureFolder,
 * which creates what is missing. The cache and personal folders are handed on from the platform
 * without that step.
 */
#include "core/deviceservices/FileSystemService.h"

#include "platform/base/AppFolders.h"
#include "platform/base/OwnerOnlyFiles.h"
#include "platform/device/DeviceFolders.h"

#include <filesystem>
#include <stdexcept>

namespace tavlo::deviceservices {

namespace {

// Wraps a path that is already known in a task. ThirdDataFolderAsync is itself no coroutine, so
// its folder is created, and an exception thrown, while the argument for this call is evaluated.
async::Task<std::string> Completed(std::string path)
{
    co_return path;
}

} // namespace

FileSystemService::FileSystemService(std::shared_ptr<FolderSettings> settings)
    : settings_(std::move(settings))
{
    if (!settings_)
        throw std::invalid_argument("FileSystemService needs folder settings");
}

std::string FileSystemService::AppGroupIdentifier() const
{
    return settings_->AppGroupIdentifier();
}

std::string FileSystemService::RootFolder() const
{
    // No container for the group (none configured, or a name that is not a plain folder name) is
    // not an error: the personal folder serves instead.
    if (auto container = device::DeviceFolders::GroupContainer(AppGroupIdentifier()))
        if (!container->empty())
            return container->string();
    // Reached when there is no container and also when its path is empty.
    return PersonalFolder();
}

std::string FileSystemService::CacheFolder() const
{
    return device::DeviceFolders::CacheFolder().string();
}

std::string FileSystemService::PersonalFolder() const
{
    return device::DeviceFolders::PersonalFolder().string();
}

std::string FileSystemService::LogFolder() const
{
    return EnsureFolder(base::AppFolders::Logs().string());
}

std::string FileSystemService::FirstDataFolder() const
{
    return EnsureFolder((std::filesystem::path(RootFolder()) / kFirstDataFolderName).string());
}

std::string FileSystemService::SecondDataFolder() const
{
    return EnsureFolder((std::filesystem::path(RootFolder()) / kSecondDataFolderName).string());
}

async::Task<std::string> FileSystemService::ThirdDataFolderAsync() const
{
    return Completed(
        EnsureFolder((std::filesystem::path(RootFolder()) / kThirdDataFolderName).string()));
}

std::string FileSystemService::EnsureFolder(const std::string& path)
{
    // An existing folder is left as it is, permissions included; only a path that is not a
    // directory goes to CreateFolder.
    if (!std::filesystem::is_directory(path))
        base::OwnerOnlyFiles::CreateFolder(path);
    return path;
}

} // namespace tavlo::deviceservices
