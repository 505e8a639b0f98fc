#include "core/viewmodels/screens/RecordingNames.h"

#include "platform/base/AsciiText.h"
#include "platform/base/SafeFileName.h"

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
    return base::SafeFileName::Sanitize(name, kFallbackName);
}

std::string RecordingNames::FilePath(const std::string& folder, const std::string& fileName)
{
    return (std::filesystem::path(folder) / base::SafeFileName::Sanitize(fileName, kFallbackName))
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
    return std::string(base::TrimAsciiSpace(*address));
}

} // namespace tavlo::viewmodels
