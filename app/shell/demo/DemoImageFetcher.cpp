/*
 * Reads file addresses from the demo folder and leaves all other addresses to the base fetcher.
 * The constructor resolves the folder once, and fetch resolves the requested path the same way
 * before comparing the two.
 */
#include "app/shell/demo/DemoImageFetcher.h"

#include "platform/base/AsciiText.h"
#include "platform/base/PercentEncoding.h"

#include <fstream>
#include <iterator>

namespace tavlo::shell {

namespace {
constexpr std::string_view kFileScheme = "file://";
} // namespace

DemoImageFetcher::DemoImageFetcher(std::filesystem::path demoFolder)
{
    std::error_code error;
    // On failure this yields an empty path instead of throwing, and fetch then refuses every file
    // address.
    demoFolder_ = std::filesystem::canonical(demoFolder, error);
}

bool DemoImageFetcher::accepts(const std::string& address) const
{
    return base::StartsWithIgnoringAsciiCase(address, kFileScheme) ||
           ui::ImageFetcher::accepts(address);
}

std::vector<std::uint8_t> DemoImageFetcher::fetch(const std::string& address,
                                                  const async::CancellationToken& token)
{
    if (!base::StartsWithIgnoringAsciiCase(address, kFileScheme))
        return ui::ImageFetcher::fetch(address, token);
    const auto refused = ui::ImageFetchError(
        "DemoImageFetcher: only the demo's own pictures are read from this computer");
    if (demoFolder_.empty())
        throw refused;
    std::string path;
    try {
        // Decoding comes before the path is resolved, so that encoded dots and slashes are
        // resolved too.
        path = base::PercentDecode(std::string_view(address).substr(kFileScheme.size()));
    } catch (const std::invalid_argument&) {
        throw refused;
    }
    std::error_code error;
    const auto file = std::filesystem::canonical(path, error);
    if (error)
        throw refused;
    // For the folder /demo, /demo/a.png gives a.png, while /demo2/a.png gives ../demo2/a.png and
    // is refused by its first part. A failed size query returns the largest value and so counts as
    // too big.
    const auto inside = file.lexically_relative(demoFolder_);
    if (inside.empty() || *inside.begin() == ".." || !std::filesystem::is_regular_file(file) ||
        std::filesystem::file_size(file, error) > kMaxBytes)
        throw refused;
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace tavlo::shell
