#include "platform/base/AppFolders.h"

#include <cstdlib>
#include <stdexcept>
#include <sys/stat.h>

namespace tavlo::base {

namespace fs = std::filesystem;

namespace {

constexpr const char* kApplicationFolder = "tavlo";

fs::path Home()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    throw std::runtime_error("neither the XDG folder nor HOME is set");
}

fs::path Resolve(const char* variable, const fs::path& fallbackUnderHome)
{
    fs::path base;
    // The XDG rules ignore relative paths.
    if (const char* value = std::getenv(variable); value && *value && fs::path(value).is_absolute())
        base = value;
    else
        base = Home() / fallbackUnderHome;
    const fs::path folder = base / kApplicationFolder;
    std::error_code error;
    if (fs::create_directories(folder, error))
        ::chmod(folder.c_str(), 0700);
    if (error)
        throw std::runtime_error("cannot create folder " + folder.string() + ": " +
                                 error.message());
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
