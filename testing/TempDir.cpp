/*
 * Gives tests a folder of their own to write in and checked paths to the repository's files to
 * read.
 */
#include "testing/TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavlo::testing {

namespace fs = std::filesystem;

TempDir::TempDir(std::string_view prefix)
{
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy; `pattern`
    // stays intact for the error message.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        throw std::runtime_error("cannot create a temporary folder from " + pattern);
    path_ = buffer.data();
}

TempDir::~TempDir()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

fs::path SourceFile(std::string_view relative)
{
    // A test reads only files of this repository: a path that climbs out of it is a mistake.
    const fs::path path = (fs::path(TAVLO_SOURCE_DIR) / relative).lexically_normal();
    const auto inside = path.lexically_relative(fs::path(TAVLO_SOURCE_DIR).lexically_normal());
    // With root /repo, "ui/../../x" normalizes to /x, which is "../x" from the root and is
    // refused.
    if (inside.empty() || *inside.begin() == "..")
        throw std::invalid_argument("test file outside the repository: " + std::string(relative));
    return path;
}

} // namespace tavlo::testing
