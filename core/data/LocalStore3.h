#pragma once

#include "core/data/StoreBase.h"
#include "core/models/ChannelModel.h"
#include "core/models/ContentKind.h"

#include <map>

namespace tavlo::data {

// The playlist items. "Owner" is an item's OwnerKey; "key" is an owner record (Owners) that
// holds items through membership rows. Every list is ordered by Position.
class LocalStore3 : public StoreBase<ChannelEntity, models::ChannelModel> {
public:
    using Model = models::ChannelModel;
    using Kind = models::ContentKind;
    // Items of kind 0 whose Text5 is this are left out of GetKindZeroFilteredAsync.
    static constexpr const char* kExcludedText5 = "hidden";

    LocalStore3(std::shared_ptr<DatabaseProvider> provider, std::shared_ptr<Mapper> mapper)
        : StoreBase(std::move(provider), std::move(mapper))
    {}

    async::Task<std::vector<Model>> GetByOwnerAsync(base::Guid owner);
    // How many items the owner (a playlist) has, without reading them.
    async::Task<std::int64_t> CountByOwnerAsync(base::Guid owner);
    // How many items of each content kind the owner has; kinds it has none of are absent.
    async::Task<std::map<Kind, std::int64_t>> CountByOwnerPerKindAsync(base::Guid owner);
    // The key and content kind of each of the owner's items, in list order, without reading
    // the items (a large playlist's keys are compared before and after its load).
    struct KeyAndKind {
        base::Guid Key;
        Kind ContentKind = Kind::Live;
    };
    async::Task<std::vector<KeyAndKind>> GetKeysByOwnerAsync(base::Guid owner);
    async::Task<std::vector<Model>> GetKindZeroAsync();
    async::Task<std::vector<Model>> GetKindZeroFilteredAsync();
    // The owner's items of one content kind; the two kind-named reads are this with kind 0 and 1.
    async::Task<std::vector<Model>> GetByOwnerOfKindAsync(base::Guid owner, Kind kind);
    async::Task<std::vector<Model>> GetKindZeroByOwnerAsync(base::Guid owner);
    async::Task<std::vector<Model>> GetKindOneByOwnerAsync(base::Guid owner);
    async::Task<std::vector<Model>> GetKindTwoForKeyAsync(base::Guid key);
    // The first item whose Text3 is `text`, of the key's items when a key is given.
    async::Task<std::optional<Model>> FindByTextAsync(std::optional<std::string> text,
                                                      std::optional<base::Guid> key);
    // True when one of the key's items has Text3 equal to `text`.
    async::Task<bool> HasRowForKeyAsync(base::Guid key, std::optional<std::string> text);
    async::Task<std::vector<Model>> GetMarkedByOwnerAndKindAsync(base::Guid owner, Kind kind);
    async::Task<std::vector<Model>> GetMarkedByOwnerAsync(base::Guid owner);
    async::Task<std::vector<Model>> GetRowsForKeyOfKindAsync(base::Guid key, Kind kind);
    async::Task<std::vector<Model>> GetMarkedAsync(std::optional<Kind> kind);
    async::Task<std::vector<Model>> GetRowsForKeyAsync(base::Guid key);
    async::Task<std::int64_t> CountRowsForKeyOfKindAsync(base::Guid key, Kind kind);
    async::Task<std::optional<Model>> GetFirstRowForKeyAsync(base::Guid key);
    // Kind-2 items whose Text1 is `text` (an absent text matches nothing).
    async::Task<std::vector<Model>> GetKindTwoByTextAsync(std::optional<std::string> text);

    // Items whose Name contains `text`, optionally of one kind, of one owner record (`key`)
    // and of the given owners (`keys`, absent entries skipped).
    async::Task<std::vector<Model>> SearchAsync(std::optional<std::string> text,
                                                std::optional<Kind> kind,
                                                std::optional<base::Guid> key,
                                                std::vector<std::optional<base::Guid>> keys);
    async::Task<std::vector<Model>> SearchAsync(std::optional<std::string> text,
                                                std::optional<base::Guid> key,
                                                std::vector<std::optional<base::Guid>> keys);
    async::Task<std::vector<Model>>
    SearchKindZeroAsync(std::optional<std::string> text, std::optional<base::Guid> key,
                        std::vector<std::optional<base::Guid>> keys);
    async::Task<std::vector<Model>> SearchKindOneAsync(std::optional<std::string> text,
                                                       std::optional<base::Guid> key,
                                                       std::vector<std::optional<base::Guid>> keys);
    async::Task<std::vector<Model>> SearchKindTwoAsync(std::optional<std::string> text,
                                                       std::optional<base::Guid> key,
                                                       std::vector<std::optional<base::Guid>> keys);

    // The statement SearchAsync runs for a text too short for the full-text index (or none);
    // its one argument is ContainsPattern(text). It reads every row the other conditions leave.
    static std::string BuildSearchStatement(std::optional<Kind> kind, std::optional<base::Guid> key,
                                            const std::vector<std::optional<base::Guid>>& keys);
    // The statement SearchAsync runs for a text the full-text index finds few candidates for:
    // the same conditions over those candidates. Arguments: the candidates
    // (EntrySearchIndex::RareCandidates), then ContainsPattern(text). Answers the same rows as
    // BuildSearchStatement's.
    static std::string
    BuildIndexedSearchStatement(std::optional<Kind> kind, std::optional<base::Guid> key,
                                const std::vector<std::optional<base::Guid>>& keys);

private:
    enum class SearchForm { Scan, Indexed };
    static std::string BuildStatement(std::optional<Kind> kind, std::optional<base::Guid> key,
                                      const std::vector<std::optional<base::Guid>>& keys,
                                      SearchForm form);

    async::Task<std::vector<Model>>
    ListWhereAsync(std::vector<std::pair<const char*, SqlValue>> equal);
};

} // namespace tavlo::data
