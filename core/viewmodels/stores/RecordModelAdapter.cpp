/*
 * Turns a stored entry, found by stream address and optional group, into the small record a row
 * needs, deriving the download key from the entry's own key.
 */
#include "core/viewmodels/stores/RecordModelAdapter.h"

#include "core/data/LocalStore3.h"
#include "core/viewmodels/items/ProgressItemViewModel.h"

namespace tavlo::viewmodels {

RecordModelAdapter::RecordModelAdapter(std::shared_ptr<data::EntryStore> entries)
    : entries_(std::move(entries))
{}

async::Task<std::optional<RecordModel>>
RecordModelAdapter::GetModelAsync(std::optional<std::string> streamAddress,
                                  std::optional<base::Guid> group)
{
    auto entries = entries_;
    const auto entry = co_await entries->FindByTextAsync(std::move(streamAddress), group);
    // An entry without a key has no download key to derive, so it is answered like a miss.
    if (!entry || !entry->Id)
        co_return std::nullopt;
    co_return RecordModel{entry->Text3, ProgressItemViewModel::DownloadKeyFor(*entry->Id),
                          entry->Id};
}

} // namespace tavlo::viewmodels
