#include "platform/base/Preferences.h"

#include "platform/base/AppFolders.h"
#include "platform/base/OwnerOnlyFiles.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace tavlo::base {

namespace fs = std::filesystem;

namespace {

constexpr const char* kHeader = "# tavlo preferences v1";

std::string Escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '=':
            out += "\\=";
            break;
        default:
            // Other control bytes are written as \xHH, so the file holds none of its own.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
                constexpr char kDigits[] = "0123456789abcdef";
                out += "\\x";
                out += kDigits[(c >> 4) & 0xf];
                out += kDigits[c & 0xf];
            } else {
                out += c;
            }
        }
    }
    return out;
}

std::string Unescape(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i).starts_with("\\x") && i + 3 < text.size() &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 3]))) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 2, 2)), nullptr, 16));
            i += 3;
        } else if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Position of the first '=' that is not escaped.
std::size_t FindSeparator(std::string_view line)
{
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\')
            ++i;
        else if (line[i] == '=')
            return i;
    }
    return std::string_view::npos;
}

// A line this store never writes: no key, or bytes that no setting holds.
bool IsForeign(std::string_view line)
{
    const auto separator = FindSeparator(line);
    if (separator == std::string_view::npos || separator == 0)
        return true;
    return std::any_of(line.begin(), line.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 && c != '\t';
    });
}

// The time stamp of a kept-aside file, in UTC.
std::string FileStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

void WriteAll(int fd, const std::string& data, const fs::path& path)
{
    std::size_t written = 0;
    while (written < data.size()) {
        const auto n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno));
        }
        written += static_cast<std::size_t>(n);
    }
}

} // namespace

Preferences::Preferences(fs::path file) : file_(std::move(file))
{
    Load();
}

fs::path Preferences::DefaultPath()
{
    return AppFolders::Config() / "preferences";
}

void Preferences::Load()
{
    // Only a missing file is an empty store: one that is there but cannot be read would be
    // overwritten, and the user's settings lost, by the first change.
    struct stat info {};
    if (::stat(file_.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return;
        throw std::runtime_error("cannot read the preferences " + file_.string() + ": " +
                                 std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode))
        throw std::runtime_error("cannot read the preferences " + file_.string() +
                                 ": it is not a regular file (a folder?); move it away");
    std::ifstream in(file_);
    if (!in)
        throw std::runtime_error("cannot read the preferences " + file_.string() + ": " +
                                 std::strerror(errno));
    OwnerOnlyFiles::NarrowFile(file_);
    std::map<std::string, std::string> values;
    std::string line;
    while (std::getline(in, line)) {
        // A line end written by another system's editor.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        if (IsForeign(line)) {
            in.close();
            KeepAside();
            return;
        }
        const auto separator = FindSeparator(line);
        values[Unescape(std::string_view(line).substr(0, separator))] =
            Unescape(std::string_view(line).substr(separator + 1));
    }
    values_ = std::move(values);
}

// The file is not what this store writes: the next change would replace it, so it is kept under
// a name of its own, unchanged, and the store starts empty.
void Preferences::KeepAside()
{
    const std::string base = file_.string() + ".broken-" + FileStamp();
    fs::path target = base;
    for (int n = 2; fs::exists(target); ++n)
        target = base + "-" + std::to_string(n);
    if (::rename(file_.c_str(), target.c_str()) != 0)
        throw std::runtime_error("cannot read the preferences " + file_.string() +
                                 ": it is damaged and cannot be moved aside (" +
                                 std::strerror(errno) + "); move it away");
    brokenCopy_ = target;
}

std::string Preferences::BrokenCopyNotice() const
{
    if (!brokenCopy_)
        return {};
    return "The preferences file could not be read; it was kept as " + brokenCopy_->string() +
           " and Tavlo starts with its default settings.";
}

void Preferences::Save() const
{
    std::string content = std::string(kHeader) + "\n";
    for (const auto& [key, value] : values_)
        content += Escape(key) + "=" + Escape(value) + "\n";

    if (file_.has_parent_path())
        OwnerOnlyFiles::CreateFolder(file_.parent_path());
    const fs::path temporary = file_.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot write " + temporary.string() + ": " +
                                 std::strerror(errno));
    try {
        // A temporary file left behind by a crash keeps its old mode through O_TRUNC.
        OwnerOnlyFiles::NarrowOpenFile(fd, temporary);
        WriteAll(fd, content, temporary);
        if (::fsync(fd) != 0)
            throw std::runtime_error("cannot flush " + temporary.string() + ": " +
                                     std::strerror(errno));
    } catch (...) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    ::close(fd);
    if (::rename(temporary.c_str(), file_.c_str()) != 0)
        throw std::runtime_error("cannot replace " + file_.string() + ": " + std::strerror(errno));
    // The rename itself must reach the disk too.
    const auto folder = file_.has_parent_path() ? file_.parent_path() : fs::path(".");
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::optional<std::string> Preferences::Get(const std::string& key) const
{
    std::lock_guard lock(mutex_);
    const auto found = values_.find(key);
    if (found == values_.end())
        return std::nullopt;
    return found->second;
}

std::string Preferences::GetOr(const std::string& key, const std::string& fallback) const
{
    return Get(key).value_or(fallback);
}

std::optional<long long> Preferences::GetInt(const std::string& key) const
{
    const auto text = Get(key);
    if (!text)
        return std::nullopt;
    long long value = 0;
    const auto result = std::from_chars(text->data(), text->data() + text->size(), value);
    if (result.ec != std::errc{} || result.ptr != text->data() + text->size())
        return std::nullopt;
    return value;
}

std::optional<bool> Preferences::GetBool(const std::string& key) const
{
    const auto text = Get(key);
    if (text == "true" || text == "1")
        return true;
    if (text == "false" || text == "0")
        return false;
    return std::nullopt;
}

bool Preferences::Contains(const std::string& key) const
{
    std::lock_guard lock(mutex_);
    return values_.contains(key);
}

void Preferences::Set(const std::string& key, const std::string& value)
{
    std::lock_guard lock(mutex_);
    auto previous = values_;
    values_[key] = value;
    try {
        Save();
    } catch (...) {
        values_ = std::move(previous);
        throw;
    }
}

void Preferences::Remove(const std::string& key)
{
    std::lock_guard lock(mutex_);
    if (values_.erase(key) > 0)
        Save();
}

void Preferences::Clear()
{
    std::lock_guard lock(mutex_);
    values_.clear();
    Save();
}

} // namespace tavlo::base
