/*
 * Orders link rows by stamp and extracts from each row's reference text the key of the item it
 * names.
 */
#include "core/viewmodels/lists/ListedEntries.h"

#include "core/models/CompositeReference.h"
#include "platform/base/DateTime.h"

#include <algorithm>
#include <exception>

namespace tavlo::viewmodels {

void ListedEntries::SortNewestFirst(std::vector<models::LinkModel>& entries)
{
    // A missing stamp counts as the smallest date, so stamps 5, none, 9 become 9, 5, none. The
    // sort must be stable to keep equal stamps in their given order.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.Stamp.value_or(base::DateTime::MinValue()) >
               b.Stamp.value_or(base::DateTime::MinValue());
    });
}

std::optional<base::Guid> ListedEntries::ListedKey(const models::LinkModel& entry,
                                                   base::ILogger& logger)
{
    try {
        const models::CompositeReference reference(entry.Text);
        const auto type = reference.ReferencedType();
        // A missing or different type is an ordinary case and is skipped without a log line; only
        // an exception gets the warning.
        if (!type || *type != kListedRecordType)
            return std::nullopt;
        return reference.ReferencedId();
    } catch (const std::exception& error) {
        logger.Warning("an entry with an unreadable reference was left out: {}", error.what());
        return std::nullopt;
    }
}

} // namespace tavlo::viewmodels
