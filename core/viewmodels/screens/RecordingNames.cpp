#include "core/viewmodels/screens/RecordingNames.h"

#include "net/SafeFileName.h"

#include <fmt/format.h>

namespace tavlo::viewmodels {

namespace {
constexpr const char* kSeparator = " - ";
constexpr const char* kFallbackName = "recording";
// A programme's downloads are filed under its key's text form, like every download key.
constexpr const char* kDownloadKeyPattern = "{}";
} // namespace

std::string RecordingNames::FileName(base::DateTime start, const std::optional<std::string>& title,
                                     const std::string& suffix)
{
    const auto local = start.ToLocalTime();
    // Written without ':' so the name is valid on every file system the file may be copied to.
    auto stamp = fmt::format("{:04}-{:02}-{:02} {:02}-{:02}", local.Year(), local.Month(),
                             local.Day(), local.Hour(), local.Minute());
    auto name = stamp + kSeparator + title.value_or("") + suffix;
    return net::SafeFileName::Sanitize(name, kFallbackName);
}

std::string RecordingNames::FilePath(const std::string& folder, const std::string& fileName)
{
    return (std::filesystem::path(folder) / net::SafeFileName::Sanitize(fileName, kFallbackName))
        .string();
}

std::string RecordingNames::DownloadKey(const base::Guid& programmeId)
{
    return fmt::format(fmt::runtime(kDownloadKeyPattern), programmeId.ToString());
}

std::string RecordingNames::StreamAddress(const std::optional<std::string>& address)
{
    if (!address)
        return {};
    const auto first = address->find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = address->find_last_not_of(" \t\r\n");
    return address->substr(first, last - first + 1);
}

} // namespace tavlo::viewmodels
