#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tavlo::testing {

// The whole content of a file, byte for byte; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

} // namespace tavlo::testing
