#pragma once

#include "core/models/DownloadModelFields.h"
#include "core/viewmodels/items/DownloadHolder.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tavlo::catalogue {

// The files a share request of a download list can hand to the share sheet: the stored file of
// each download that has one, in the order asked.
class DownloadShare {
public:
    template <typename TItem>
    static std::vector<std::filesystem::path> FilesOf(const std::vector<TItem>& items)
    {
        std::vector<std::filesystem::path> files;
        for (const auto& item : items) {
            if (!item)
                continue;
            const auto* download = viewmodels::detail::DownloadOf(*item);
            if (download && models::FilePath(*download) && !models::FilePath(*download)->empty())
                files.emplace_back(*models::FilePath(*download));
        }
        return files;
    }

    // What the desktop's share sheet offers for the files: the file itself when there is one,
    // the folder of the first when there are several; empty when there is none.
    static std::filesystem::path SharedPath(const std::vector<std::filesystem::path>& files)
    {
        if (files.empty())
            return {};
        return files.size() == 1 ? files.front() : files.front().parent_path();
    }
};

} // namespace tavlo::catalogue
