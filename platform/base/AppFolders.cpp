/*
 * Finds each kind of application folder from its XDG variable, or from a default under the home
 * folder, and creates it before returning its path. The public methods differ only in the variable
 * and default they pass to one shared resolver.
 */
#include "platform/base/AppFolders.h"

#include "platform/base/OwnerOnlyFiles.h"

#include <cstdlib>
#include <stdexcept>

namespace tavlo::base {

namespace fs = std::filesystem;

namespace {

constexpr const char* kApplicationFolder = "tavlo";

fs::path Home()
{
    // An empty HOME counts as unset; otherwise the result would be a relative path.
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    throw std::runtime_error("cannot find the home folder: neither the XDG folder nor HOME is set");
}

// With HOME=/home/u and XDG_CACHE_HOME unset, Cache gives /home/u/.cache/tavlo. HOME is read only
// for the fallback, so an absolute XDG path works without it.
fs::path Resolve(const char* variable, const fs::path& fallbackUnderHome)
{
    fs::path base;
    // The XDG rules ignore relative paths.
    if (const char* value = std::getenv(variable); value && *value && fs::path(value).is_absolute())
        base = value;
    else
        base = Home() / fallbackUnderHome;
    const fs::path folder = base / kApplicationFolder;
    // A folder an older version or the user left wider is narrowed too.
    OwnerOnlyFiles::CreateFolder(folder);
    return folder;
}

} // namespace

fs::path AppFolders::Data()
{
    return Resolve("XDG_DATA_HOME", ".local/share");
}
fs::path AppFolders::Cache()
{
    return Resolve("XDG_CACHE_HOME", ".cache");
}
fs::path AppFolders::State()
{
    return Resolve("XDG_STATE_HOME", ".local/state");
}
fs::path AppFolders::Config()
{
    return Resolve("XDG_CONFIG_HOME", ".config");
}

} // namespace tavlo::base
