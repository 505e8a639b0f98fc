/*
 * Finds a file's MIME type by comparing its lowercased extension with a small fixed table, falling
 * back to a generic binary type.
 */
#include "core/app/diagnostics/CrashReporting.h"

#include "platform/base/AsciiText.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace tavlo::app {

std::string MimeTypeForPath(const std::filesystem::path& path)
{
    // The count must match the entries: a spare pair would be empty, match a path without
    // extension and answer an empty type.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kTypes{{
        {".txt", "text/plain"},
        {".log", "text/plain"},
        {".json", "application/json"},
        {".xml", "application/xml"},
        {".zip", "application/zip"},
        {".gz", "application/gzip"},
        {".csv", "text/csv"},
        {".html", "text/html"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".db", "application/vnd.sqlite3"},
        {".sqlite", "application/vnd.sqlite3"},
    }};
    // Only the last extension counts, dot included: "logs.tar.GZ" gives ".gz".
    const auto extension = base::ToLowerAscii(path.extension().string());
    for (const auto& [known, type] : kTypes)
        if (extension == known)
            return std::string(type);
    return "application/octet-stream";
}

} // namespace tavlo::app
