#pragma once

#include "core/data/StoreAliases.h"
#include "core/models/ChannelModel.h"
#include "core/models/LinkModel.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/base/Guid.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::viewmodels {

// The stored entries (recents, favourites) that name a playlist item through the reference text
// of a link row; the row's stamp orders the list.
class IEntryLookup {
public:
    virtual ~IEntryLookup() = default;
    // Every entry; the filter narrows where a lookup supports it (absent: all).
    virtual async::Task<std::vector<models::LinkModel>>
    GetAllEntriesAsync(std::optional<std::string> filter, bool flag) = 0;
    // The entry that names `model`; none when there is none.
    virtual async::Task<std::optional<models::LinkModel>>
    FindEntryAsync(models::ChannelModel model, async::CancellationToken token) = 0;
};

// The playlist item behind an entry, by key; none when it no longer exists.
class IRecordSource {
public:
    virtual ~IRecordSource() = default;
    virtual async::Task<std::optional<models::ChannelModel>>
    GetRecordAsync(base::Guid key, std::optional<std::string> option, bool flag) = 0;
};

// Both over the local database: the link rows and the playlist items.
class StoredEntries : public IEntryLookup, public IRecordSource {
public:
    StoredEntries(std::shared_ptr<data::LinkStore> links,
                  std::shared_ptr<data::EntryStore> channels);

    async::Task<std::vector<models::LinkModel>>
    GetAllEntriesAsync(std::optional<std::string> filter, bool flag) override;
    async::Task<std::optional<models::LinkModel>>
    FindEntryAsync(models::ChannelModel model, async::CancellationToken token) override;
    async::Task<std::optional<models::ChannelModel>>
    GetRecordAsync(base::Guid key, std::optional<std::string> option, bool flag) override;

private:
    std::shared_ptr<data::LinkStore> links_;
    std::shared_ptr<data::EntryStore> channels_;
};

} // namespace tavlo::viewmodels
