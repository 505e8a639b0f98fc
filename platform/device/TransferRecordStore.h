#pragma once

#include "platform/base/DateTime.h"
#include "platform/device/TransferTask.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::device {

// What a session keeps of an unfinished task so that the next start can continue it.
struct TransferRecord {
    std::uint64_t Identifier = 0;
    TransferTaskKind Kind = TransferTaskKind::Download;
    std::string Address;
    std::optional<base::DateTime> EarliestBegin;
};

// One small text file per unfinished task ("<id>.task") and the partial body of a download
// ("<id>.part") in a folder readable by its owner only. Writes replace a record atomically.
// Not synchronised: the session serialises its calls.
class TransferRecordStore {
public:
    explicit TransferRecordStore(std::filesystem::path folder);

    const std::filesystem::path& Folder() const { return folder_; }
    // Every readable record, lowest identifier first; unreadable ones are deleted.
    std::vector<TransferRecord> Load();
    void Save(const TransferRecord& record);
    // Deletes the record and its partial file.
    void Remove(std::uint64_t identifier);
    std::filesystem::path PartialPath(std::uint64_t identifier) const;

private:
    std::filesystem::path RecordPath(std::uint64_t identifier) const;

    std::filesystem::path folder_;
};

} // namespace tavlo::device
