#pragma once

#include "platform/base/Clock.h"
#include "platform/base/TimeSpan.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::ui {

// Fetched image bytes kept in files of the cache folder, one per address, each stamped with the
// time it was stored (on the injected clock). Entries older than the expiry are removed when
// read. Safe to use from several threads for different addresses.
class DiskImageCache {
public:
    static constexpr base::TimeSpan kDefaultExpiry = base::TimeSpan::FromDays(30);
    DiskImageCache(std::filesystem::path folder, std::shared_ptr<base::IClock> clock,
                   base::TimeSpan expiry = kDefaultExpiry);

    std::optional<std::vector<std::uint8_t>> find(const std::string& address);
    // Failures to write are ignored: the cache is only a shortcut.
    void store(const std::string& address, const std::vector<std::uint8_t>& bytes);
    void remove(const std::string& address);
    std::filesystem::path fileFor(const std::string& address) const;

private:
    std::filesystem::path folder_;
    std::shared_ptr<base::IClock> clock_;
    base::TimeSpan expiry_;
};

} // namespace tavlo::ui
