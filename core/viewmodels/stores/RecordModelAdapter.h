#pragma once

#include "core/data/StoreAliases.h"
#include "platform/async/Task.h"
#include "platform/base/Guid.h"

#include <memory>
#include <optional>
#include <string>

namespace tavlo::viewmodels {

// What a row needs of a stored entry to find its download: the stream it plays, the key its
// download is filed under (the same key the film screen and the download rows use) and the
// entry's own key.
struct RecordModel {
    std::optional<std::string> Reference;
    std::string DownloadKey;
    std::optional<base::Guid> Id;
};

// Looks a stored entry up by its stream address, of one group (its owner) when a group key is
// given, and answers it as a RecordModel; none when no entry plays that address.
class RecordModelAdapter {
public:
    explicit RecordModelAdapter(std::shared_ptr<data::EntryStore> entries);

    async::Task<std::optional<RecordModel>> GetModelAsync(std::optional<std::string> streamAddress,
                                                          std::optional<base::Guid> group);

private:
    std::shared_ptr<data::EntryStore> entries_;
};

} // namespace tavlo::viewmodels
