/*
 * Keeps each address in a file named by its hash, with a header in front of the image bytes. find
 * checks the header and the age before it reads the image, and treats whatever fails as a miss.
 * store builds the whole file beside the final one and then swaps it in.
 */
#include "platform/ui/images/DiskImageCache.h"

#include "platform/base/OwnerOnlyFiles.h"

#include <fmt/format.h>

#include <cstring>
#include <fstream>
#include <system_error>

namespace tavlo::ui {

namespace {

// Marks the layout of the header. A file starting with anything else is deleted by find, so a
// changed layout needs a new mark.
constexpr char kMagic[4] = {'T', 'I', 'C', '1'};

// FNV-1a: stable across runs and builds, unlike std::hash.
std::uint64_t StableHash(const std::string& text)
{
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace

DiskImageCache::DiskImageCache(std::filesystem::path folder, std::shared_ptr<base::IClock> clock,
                               base::TimeSpan expiry)
    : folder_(std::move(folder)), clock_(std::move(clock)), expiry_(expiry)
{}

// The hash is padded to 16 hex digits, so names have one length and hold no characters of the
// address.
std::filesystem::path DiskImageCache::fileFor(const std::string& address) const
{
    return folder_ / fmt::format("{:016x}.img", StableHash(address));
}

std::optional<std::vector<std::uint8_t>> DiskImageCache::find(const std::string& address)
{
    const auto path = fileFor(address);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // Header: magic, the store time in ticks, the address length and the address (a hash can
    // collide; the address decides).
    char magic[4];
    std::int64_t storedTicks = 0;
    std::uint32_t length = 0;
    in.read(magic, 4);
    in.read(reinterpret_cast<char*>(&storedTicks), sizeof storedTicks);
    in.read(reinterpret_cast<char*>(&length), sizeof length);
    // The length is checked before a string of that size is allocated, so a damaged header cannot
    // ask for gigabytes. The stream is closed first because some systems refuse to delete an open
    // file.
    if (!in || std::memcmp(magic, kMagic, 4) != 0 || length > 65536) {
        in.close();
        remove(address);
        return std::nullopt;
    }
    std::string stored(length, '\0');
    in.read(stored.data(), length);
    // A file that belongs to another address with the same hash is a miss but stays where it is;
    // storing this address would replace it.
    if (!in || stored != address)
        return std::nullopt;
    // An entry exactly as old as the expiry still counts. A stamp later than the clock gives a
    // negative age and counts as fresh.
    const base::TimeSpan age(clock_->UtcNow().Ticks() - storedTicks);
    if (age.Ticks() > expiry_.Ticks()) {
        in.close();
        remove(address);
        return std::nullopt;
    }
    // No image length is stored: all that follows the address is the image. The extra parentheses
    // keep this from being parsed as a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    return bytes;
}

void DiskImageCache::store(const std::string& address, const std::vector<std::uint8_t>& bytes)
{
    base::OwnerOnlyFiles::CreateMissingFolders(folder_);
    std::error_code error;
    const auto path = fileFor(address);
    // Written under a temporary name and renamed, so a reader never sees half a file.
    auto temporary = path;
    // The name extends the final one, so it stays in the same folder and the rename need not cross
    // file systems. The byte count keeps stores of one address with different sizes apart.
    temporary += fmt::format(".{:x}.part", StableHash(address) ^ std::uint64_t(bytes.size()));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return;
        const std::int64_t ticks = clock_->UtcNow().Ticks();
        const auto length = std::uint32_t(address.size());
        out.write(kMagic, 4);
        out.write(reinterpret_cast<const char*>(&ticks), sizeof ticks);
        out.write(reinterpret_cast<const char*>(&length), sizeof length);
        out.write(address.data(), std::streamsize(address.size()));
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            out.close();
            std::filesystem::remove(temporary, error);
            return;
        }
    }
    // Replaces an older entry for the address. If the rename fails, that entry stays and the
    // temporary file is removed.
    std::filesystem::rename(temporary, path, error);
    if (error)
        std::filesystem::remove(temporary, error);
}

// A missing file is no error here, and other failures end in the ignored error code.
void DiskImageCache::remove(const std::string& address)
{
    std::error_code error;
    std::filesystem::remove(fileFor(address), error);
}

} // namespace tavlo::ui
