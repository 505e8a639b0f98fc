#include "platform/base/SafeFileName.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace tavlo::base {

namespace {
// Cuts `text` to at most `bytes` without splitting a UTF-8 sequence.
std::string CutUtf8(std::string_view text, std::size_t bytes)
{
    if (text.size() <= bytes)
        return std::string(text);
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80)
        --end;
    return std::string(text.substr(0, end));
}
} // namespace

std::string SafeFileName::Sanitize(std::string_view name, std::string_view fallback)
{
    std::string cleaned;
    cleaned.reserve(name.size());
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\')
            cleaned += '_';
        else if (byte >= 0x20 && byte != 0x7f)
            cleaned += c;
    }
    const auto first = cleaned.find_first_not_of(" .\t");
    if (first == std::string::npos)
        return std::string(fallback);
    const auto last = cleaned.find_last_not_of(" \t");
    cleaned = cleaned.substr(first, last - first + 1);
    if (cleaned.size() > kMaxBytes) {
        const auto dot = cleaned.rfind('.');
        const bool keepExtension = dot != std::string::npos && cleaned.size() - dot <= 16;
        const std::string extension = keepExtension ? cleaned.substr(dot) : std::string();
        const std::string_view stem(cleaned.data(), keepExtension ? dot : cleaned.size());
        cleaned = CutUtf8(stem, kMaxBytes - extension.size()) + extension;
    }
    return cleaned;
}

std::filesystem::path SafeFileName::InFolder(const std::filesystem::path& folder,
                                             std::string_view name)
{
    return folder / Sanitize(name);
}

std::filesystem::path SafeFileName::CreateExclusive(const std::filesystem::path& path)
{
    const auto folder = path.parent_path();
    const auto stem = path.stem().string();
    const auto extension = path.extension().string();
    for (int n = 1; n < 10'000; ++n) {
        const auto candidate =
            n == 1 ? path : folder / (stem + " (" + std::to_string(n) + ")" + extension);
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return candidate;
        }
        if (errno != EEXIST)
            throw std::runtime_error("cannot create " + candidate.string() + ": " +
                                     std::strerror(errno));
    }
    throw std::runtime_error("no free file name for " + path.string());
}

} // namespace tavlo::base
