/*
 * Gives database tests a common base: it builds the options, loggers, clock, mapper and messenger,
 * then opens a LocalDatabase over them. Tests build their services from these shared objects, run
 * tasks through Wait and reach the rows through Db().
 */
#pragma once

#include "testing/ScopedTimeZone.h"

#include "core/data/LocalDatabase.h"
#include "core/data/LocalDatabaseOptions.h"
#include "core/data/Mapper.h"
#include "platform/async/SyncWait.h"
#include "platform/base/Messenger.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace tavlo::data::testing {

using tavlo::testing::ScopedTimeZone;

class FolderSource : public DatabaseFolderSource {
public:
    explicit FolderSource(std::filesystem::path folder) : folder_(std::move(folder)) {}
    std::filesystem::path DatabaseFolder() const override { return folder_; }
    std::filesystem::path folder_;
};

// A real database file in a fresh temporary folder, the clock standing still at a UTC noon.
class DataTest : public ::testing::Test {
protected:
    DataTest() { Open(); }

    void Open(base::TimeSpan waitLimit = LocalDatabase::kDefaultWaitLimit)
    {
        // The fixture drops its old database before opening the next. Folder and options stay the
        // same, so a test can call Open again to find its earlier rows in a reopened file.
        database_.reset();
        database_ = std::make_shared<LocalDatabase>(options_, loggers_, waitLimit);
    }

    // Blocks the test thread until the task ends; a failure in the task is thrown here, which the
    // tests' EXPECT_THROW checks rely on.
    template <typename T> T Wait(async::Task<T> task) { return async::SyncWait(std::move(task)); }
    void Wait(async::Task<void> task) { async::SyncWait(std::move(task)); }

    Connection& Db() { return database_->GetConnection(); }

    // The order of these members matters: options_ needs dir_, mapper_ needs clock_, and database_
    // comes last so that it is released before the folder.
    tavlo::testing::TempDir dir_;
    std::shared_ptr<LocalDatabaseOptions> options_ =
        std::make_shared<LocalDatabaseOptions>(std::make_shared<FolderSource>(dir_.Path()));
    std::shared_ptr<base::RecordingLoggerFactory> loggers_ =
        std::make_shared<base::RecordingLoggerFactory>();
    std::shared_ptr<base::ManualClock> clock_ = std::make_shared<base::ManualClock>(
        base::DateTime(2026, 3, 10, 12, 0, 0, base::DateTimeKind::Utc));
    std::shared_ptr<Mapper> mapper_ = std::make_shared<Mapper>(clock_);
    std::shared_ptr<base::Messenger> messages_ = std::make_shared<base::Messenger>();
    std::shared_ptr<LocalDatabase> database_;
};

// Puts the low 16 bits of n, high byte first, into the last two bytes: 700 gives 0x02 and 0xBC.
// Keys are distinct for 0 to 65535; 65536 would repeat Key(0).
inline base::Guid Key(int n)
{
    base::Guid::Bytes bytes{};
    bytes[14] = static_cast<std::uint8_t>(n >> 8);
    bytes[15] = static_cast<std::uint8_t>(n & 0xFF);
    bytes[6] = 0x70;
    return base::Guid(bytes);
}

} // namespace tavlo::data::testing
