#pragma once

#include "core/data/Connection.h"
#include "core/data/Entities.h"

#include <stdexcept>
#include <vector>

namespace tavlo::data {

// Writes of playlist items that refuse an item without its owner (OwnerKey), before anything
// is written.
class WriteGuards {
public:
    static constexpr const char* kMessage = "a playlist item needs its owner key to be stored";

    // Throws std::logic_error when the item has no owner; answers the rows written.
    static int GuardedWrite(Connection& target, const ChannelEntity& entity);
    // All items in one transaction; throws std::logic_error, writing none, when any has no owner.
    static int GuardedWriteAll(Connection& target, const std::vector<ChannelEntity>& entities);
    static int Write(Connection& target, const ChannelEntity& entity);
    static int WriteAll(Connection& target, const std::vector<ChannelEntity>& entities);
};

} // namespace tavlo::data
