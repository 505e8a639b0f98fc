#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tavlo::ui {

// What a file chooser shows of one folder: its folders, then its files of the accepted types
// (or all of them), each group by name without regard to letter case. Hidden entries (a name
// starting with ".") are left out. A folder that cannot be read lists nothing and says so.
struct FolderListing {
    struct Entry {
        std::string name;
        std::filesystem::path path;
        bool isFolder = false;
        std::uintmax_t size = 0;
    };

    std::filesystem::path folder;
    std::vector<Entry> entries;
    bool readable = true;

    // `types` are file-name patterns ("*.m3u", matched without regard to letter case) and MIME
    // types (anything with a "/", which a listing cannot check and leaves out). Without a
    // pattern, or with `allFiles`, every file is listed.
    static FolderListing Read(const std::filesystem::path& folder,
                              const std::vector<std::string>& types, bool allFiles);
    // Whether `fileName` matches one of the patterns of `types` ("*" and "?" wildcards).
    static bool Accepts(const std::string& fileName, const std::vector<std::string>& types);
};

} // namespace tavlo::ui
