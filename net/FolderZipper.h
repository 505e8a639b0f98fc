#pragma once

#include "platform/base/Logger.h"

#include <memory>
#include <string>

namespace tavlo::net {

// The folders the zipper works with.
class ZipFolderProvider {
public:
    virtual ~ZipFolderProvider() = default;
    // The folder zipped when the caller names none (the log folder).
    virtual std::string SourceFolder() = 0;
    // Where the working copy and the archive are placed; must lie outside the source.
    virtual std::string WorkingFolder() = 0;
};

// Packs a folder into one zip archive, for example the logs for a support ticket. The folder is
// first copied (files still being written do not disturb the archive), with every address in
// text files (".log", ".txt") passed through the redaction; the copy is zipped with relative
// entry names and removed again. Not thread-safe: one zip at a time per working folder.
class FolderZipper {
public:
    static constexpr int kCompressionLevel = 5;

    FolderZipper(std::shared_ptr<ZipFolderProvider> folders, std::shared_ptr<base::ILogger> logger);

    // True when the archive "<working folder>/<zipFileName>" was written (an older one is
    // replaced); zipPath receives its path, and is cleared on failure. A working folder that is
    // or contains the source, or lies inside it, is refused (false). Throws std::invalid_argument
    // when the source path has no last component.
    bool ZipFolder(std::string sourceFolder, std::string zipFileName, std::string& zipPath);
    // The same with the provider's source folder.
    bool ZipFolder(std::string zipFileName, std::string& zipPath);

private:
    std::shared_ptr<ZipFolderProvider> folders_;
    std::shared_ptr<base::ILogger> logger_;
};

} // namespace tavlo::net
