#pragma once

#include <filesystem>
#include <string_view>

namespace tavlo::testing {

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes away.
class TempDir {
public:
    explicit TempDir(std::string_view prefix = "tavlo-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Path of a file in this repository.
std::filesystem::path SourceFile(std::string_view relative);

} // namespace tavlo::testing
