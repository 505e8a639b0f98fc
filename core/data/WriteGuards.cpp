/*
 * Stores channel rows through a Connection, one at a time or as a list in a single transaction;
 * the guarded forms check the owner key first, then hand over to the plain forms, which write
 * without that check.
 */
#include "core/data/WriteGuards.h"

#include <algorithm>

namespace tavlo::data {
namespace {

bool HasOwner(const ChannelEntity& entity)
{
    return !entity.OwnerKey.IsEmpty();
}

} // namespace

int WriteGuards::GuardedWrite(Connection& target, const ChannelEntity& entity)
{
    if (!HasOwner(entity))
        throw std::logic_error(kMessage);
    return Write(target, entity);
}

int WriteGuards::GuardedWriteAll(Connection& target, const std::vector<ChannelEntity>& entities)
{
    // The whole list is checked before the transaction starts. An empty list passes and answers 0.
    if (!std::all_of(entities.begin(), entities.end(), HasOwner))
        throw std::logic_error(kMessage);
    return WriteAll(target, entities);
}

int WriteGuards::Write(Connection& target, const ChannelEntity& entity)
{
    return target.Upsert(entity);
}

int WriteGuards::WriteAll(Connection& target, const std::vector<ChannelEntity>& entities)
{
    return target.RunInTransaction([&] {
        int written = 0;
        for (const auto& entity : entities)
            written += target.Upsert(entity);
        return written;
    });
}

} // namespace tavlo::data
