#pragma once

#include "platform/base/Guid.h"
#include "platform/base/Messenger.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace tavlo::models {

// Asks the open content lists to refresh themselves. A message for the lists of one content
// type also names the entries to show (their keys, in list order) and the playlist they come
// from (none: any); type 0 is meant for every list. The content refresher sends one per type
// after a playlist's load with the entries that load brought.
class ListRefreshMessage : public base::Message {
public:
    // The content types of the lists (the kinds live, films and series).
    static constexpr std::int32_t kEveryList = 0;
    static constexpr std::int32_t kLiveList = 2;
    static constexpr std::int32_t kFilmList = 3;
    static constexpr std::int32_t kSeriesList = 4;

    explicit ListRefreshMessage(const void* sender) : base::Message(sender) {}
    ListRefreshMessage(const void* sender, std::vector<base::Guid> keys,
                       std::optional<base::Guid> scope, std::int32_t contentType)
        : base::Message(sender), keys_(std::move(keys)), scope_(scope), contentType_(contentType)
    {}

    const std::vector<base::Guid>& Keys() const { return keys_; }
    const std::optional<base::Guid>& Scope() const { return scope_; }
    std::int32_t ContentType() const { return contentType_; }

private:
    std::vector<base::Guid> keys_;
    std::optional<base::Guid> scope_;
    std::int32_t contentType_ = kEveryList;
};

} // namespace tavlo::models
