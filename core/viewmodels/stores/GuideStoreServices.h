#pragma once

#include "core/data/StoreAliases.h"
#include "core/viewmodels/screens/GuideGridServices.h"

#include <memory>

namespace tavlo::data {
class ProgrammeStore;
class ProgrammeDataService;
struct StoredRecordA;
template <typename TEntity, typename TModel> class DataService;
} // namespace tavlo::data

namespace tavlo::viewmodels {

class StoredChannelProgrammes;

// The guide grid's services over the local database: live channels by their owner key, today's
// programmes by guide key, programme saves in batched transactions, and the refresh state rows.
// Any thread may call it.
class GuideStoreServices : public IGuideChannelSource,
                           public IGuideReader,
                           public IProgrammeStore,
                           public IRefreshStateReader,
                           public IRefreshStateWriter {
public:
    using StateWriter = data::DataService<data::StoredRecordA, models::ServiceRecordA>;

    GuideStoreServices(std::shared_ptr<data::EntryStore> channels,
                       std::shared_ptr<data::ProgrammeStore> programmes,
                       std::shared_ptr<data::ProgrammeDataService> programmeWriter,
                       std::shared_ptr<data::StatusStore> states,
                       std::shared_ptr<StateWriter> stateWriter);
    ~GuideStoreServices() override;

    async::Task<std::optional<std::vector<models::ChannelModel>>>
    GetChannelsAsync(base::Guid groupId, async::CancellationToken token) override;

    async::Task<std::optional<std::vector<models::ProgrammeModel>>>
    GetProgrammesAsync(std::optional<std::string> guideKey,
                       async::CancellationToken token) override;
    // One query for all the keys (a few for very many).
    async::Task<std::vector<std::optional<std::vector<models::ProgrammeModel>>>>
    GetProgrammesForKeysAsync(std::vector<std::optional<std::string>> guideKeys,
                              async::CancellationToken token) override;
    async::Task<std::optional<models::ProgrammeModel>>
    GetCurrentProgrammeAsync(std::optional<std::string> guideKey,
                             async::CancellationToken token) override;
    async::Task<std::optional<models::ProgrammeModel>>
    GetNextProgrammeAsync(std::optional<std::string> guideKey,
                          async::CancellationToken token) override;

    async::Task<void> StoreProgrammesAsync(std::vector<models::ProgrammeModel> programmes,
                                           async::CancellationToken token) override;
    base::Event<const void*>& Changed() override;

    async::Task<std::optional<models::ServiceRecordA>>
    GetStateAsync(std::string key, std::int32_t kind, async::CancellationToken token) override;
    async::Task<models::ServiceRecordA>
    SaveAsync(models::ServiceRecordA record, async::CancellationToken token, bool flag) override;

private:
    std::shared_ptr<data::EntryStore> channels_;
    std::shared_ptr<data::ProgrammeStore> programmes_;
    std::shared_ptr<data::ProgrammeDataService> programmeWriter_;
    std::shared_ptr<data::StatusStore> states_;
    std::shared_ptr<StateWriter> stateWriter_;
    // Now and next are read the same way as for the channel list.
    std::shared_ptr<StoredChannelProgrammes> nowAndNext_;
};

} // namespace tavlo::viewmodels
