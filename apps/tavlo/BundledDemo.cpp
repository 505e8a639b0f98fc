/*
 * Follows /proc/self/exe to the running binary and takes the installed folder if demo.m3u is in
 * it, otherwise the compiled-in TAVLO_DEMO_DIR; filesystem errors lead to that fallback too.
 */
#include "BundledDemo.h"

#include <system_error>

namespace tavlo {

std::filesystem::path BundledDemoFolder()
{
    std::error_code error;
    const auto binary = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const auto installed = binary.parent_path().parent_path() / "share" / "tavlo" / "demo";
        if (std::filesystem::is_regular_file(installed / "demo.m3u", error))
            return installed;
    }
    return TAVLO_DEMO_DIR;
}

} // namespace tavlo
