#pragma once

#include "platform/base/Logger.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace tavlo::base {

// Logging over spdlog: console, and optionally a rolling file (see RollingLogFile) and the
// system journal.
class SpdlogLoggerFactory : public ILoggerFactory {
public:
    struct Options {
        bool console = true;
        std::optional<std::filesystem::path> logFolder;
        // Also write to the system journal under this identifier, when the journal is there.
        std::optional<std::string> journalIdentifier;
        // Where the journal listens when it runs; it gets lines only while this exists.
        std::filesystem::path journalSocket = "/run/systemd/journal/socket";
        LogLevel minimumLevel = LogLevel::Information;
        std::uint64_t maxFileBytes = 1ull << 30;
        std::size_t maxFiles = 31;
    };

    explicit SpdlogLoggerFactory(Options options);
    ~SpdlogLoggerFactory() override;

    std::shared_ptr<ILogger> CreateLogger(std::string_view category) override;
    void Flush();
    // Whether the lines also go to the system journal.
    bool WritesToJournal() const;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

} // namespace tavlo::base
