/*
 * Passes the folder question on to the core's provider, and derives a file suffix from the text of
 * an address alone, without opening it. The suffix is lowered in case and looked up in a fixed
 * list, which therefore must hold lower-case entries with their dot.
 */
#include "core/viewmodels/services/RecordingFiles.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace tavlo::viewmodels {

namespace {

constexpr std::array<std::string_view, 8> kMediaSuffixes{".ts",  ".mp4",  ".mkv", ".avi",
                                                         ".mov", ".webm", ".mp3", ".aac"};

} // namespace

RecordingFiles::RecordingFiles(std::shared_ptr<app::IRecordingFolderProvider> folders)
    : folders_(std::move(folders))
{}

async::Task<std::string> RecordingFiles::GetRecordingFolderAsync()
{
    // The local copy keeps the provider alive while the coroutine is suspended, even if this
    // object is destroyed meanwhile.
    auto folders = folders_;
    co_return co_await folders->GetRecordingFolderAsync();
}

std::string RecordingFiles::GetFileSuffix(std::string address)
{
    // Only the path counts: the query and the fragment are cut off first.
    const auto end = address.find_first_of("?#");
    std::string_view path = std::string_view(address).substr(0, end);
    const auto slash = path.rfind('/');
    const auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Searching only the last segment keeps a dot in a folder name from counting: "/v1.2/live"
    // gives ".ts" by default, "/films/A.MKV?x=1" gives ".mkv".
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return kDefaultSuffix;
    std::string suffix(name.substr(dot));
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (std::find(kMediaSuffixes.begin(), kMediaSuffixes.end(), suffix) != kMediaSuffixes.end())
        return suffix;
    return kDefaultSuffix;
}

} // namespace tavlo::viewmodels
