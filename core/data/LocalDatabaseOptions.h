#pragma once

#include "core/data/DatabaseOptions.h"

#include <memory>

namespace tavlo::data {

// The database lives in the application's data folder unless a folder source says otherwise.
class AppDataFolderSource : public DatabaseFolderSource {
public:
    std::filesystem::path DatabaseFolder() const override;
};

class LocalDatabaseOptions : public DatabaseOptions {
public:
    static constexpr const char* kFileName = "tavlo.db";
    static constexpr std::int32_t kBatchSize = 500;

    explicit LocalDatabaseOptions(std::shared_ptr<DatabaseFolderSource> folderSource)
        : folderSource_(std::move(folderSource))
    {}

    // Asks the folder source on every call.
    std::filesystem::path DatabasePath() const override
    {
        return folderSource_->DatabaseFolder() / kFileName;
    }
    bool StoreDatesAsTicks() const override { return true; }
    std::int32_t BatchSize() const override { return kBatchSize; }

private:
    std::shared_ptr<DatabaseFolderSource> folderSource_;
};

} // namespace tavlo::data
