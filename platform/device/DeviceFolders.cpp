/*
 * Builds the application's writable folders under the data and cache roots, creating the documents
 * and group folders on each call; a group name must pass a character check before it becomes part
 * of a path.
 */
#include "platform/device/DeviceFolders.h"

#include "platform/base/AppFolders.h"
#include "platform/base/OwnerOnlyFiles.h"

#include <algorithm>

namespace tavlo::device {

namespace {

std::filesystem::path Ensure(std::filesystem::path folder)
{
    base::OwnerOnlyFiles::CreateFolder(folder);
    return folder;
}

bool IsPlainName(const std::string& name)
{
    // The dot names would lead to the groups folder itself or its parent, and the character test
    // below would let them through.
    if (name.empty() || name == "." || name == ".." || name.size() > 200)
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '-' || c == '_';
    });
}

} // namespace

std::filesystem::path DeviceFolders::PersonalFolder()
{
    return Ensure(base::AppFolders::Data() / "Documents");
}

std::filesystem::path DeviceFolders::CacheFolder()
{
    return base::AppFolders::Cache();
}

std::optional<std::filesystem::path>
DeviceFolders::GroupContainer(const std::string& groupIdentifier)
{
    if (!IsPlainName(groupIdentifier))
        return std::nullopt;
    return Ensure(base::AppFolders::Data() / "groups" / groupIdentifier);
}

} // namespace tavlo::device
