/*
 * Serves the guide grid from the local database by forwarding calls to the store, reader or writer
 * that holds the data. Reads of channels, day programmes and refresh states check the token first,
 * because the store queries take none; the current and next programme come from a reader built
 * over the same programme store. Writes go through data services, which receive the token. Each
 * coroutine copies the shared pointer it needs into a local before awaiting, so that object stays
 * alive even if this one is destroyed meanwhile.
 */
#include "core/viewmodels/stores/GuideStoreServices.h"

#include "core/data/DataService.h"
#include "core/data/Entities.h"
#include "core/data/LocalStore2.h"
#include "core/data/LocalStore3.h"
#include "core/data/ProgrammeDataService.h"
#include "core/data/ProgrammeStore.h"
#include "core/viewmodels/stores/StoredChannelProgrammes.h"

namespace tavlo::viewmodels {

// nowAndNext_ is built from the member programmes_, because the parameter has been moved from by
// then. This relies on programmes_ being declared before nowAndNext_ in the class, as members are
// initialised in declaration order. Without a programme store the reader stays null, so the two
// now-and-next calls need one to have been given.
GuideStoreServices::GuideStoreServices(std::shared_ptr<data::EntryStore> channels,
                                       std::shared_ptr<data::ProgrammeStore> programmes,
                                       std::shared_ptr<data::ProgrammeDataService> programmeWriter,
                                       std::shared_ptr<data::StatusStore> states,
                                       std::shared_ptr<StateWriter> stateWriter)
    : channels_(std::move(channels)), programmes_(std::move(programmes)),
      programmeWriter_(std::move(programmeWriter)), states_(std::move(states)),
      stateWriter_(std::move(stateWriter)),
      nowAndNext_(programmes_ ? std::make_shared<StoredChannelProgrammes>(programmes_) : nullptr)
{}

GuideStoreServices::~GuideStoreServices() = default;

async::Task<std::optional<std::vector<models::ChannelModel>>>
GuideStoreServices::GetChannelsAsync(base::Guid groupId, async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    auto channels = channels_;
    // A section's channels are its members, as its channel list shows them; a key without
    // members is taken as the owner of its channels.
    auto rows = co_await channels->GetRowsForKeyOfKindAsync(groupId, models::ContentKind::Live);
    // The owner query runs only when the first one gave no rows, so a group with even one live
    // member never shows channels it merely owns.
    if (rows.empty())
        rows = co_await channels->GetByOwnerOfKindAsync(groupId, models::ContentKind::Live);
    // The optional is set even when nothing was found: no channels means an empty list, not
    // nullopt.
    co_return std::optional<std::vector<models::ChannelModel>>(std::move(rows));
}

async::Task<std::optional<std::vector<models::ProgrammeModel>>>
GuideStoreServices::GetProgrammesAsync(std::optional<std::string> guideKey,
                                       async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    auto programmes = programmes_;
    auto rows = co_await programmes->GetForTodayAsync(std::move(guideKey));
    co_return std::optional<std::vector<models::ProgrammeModel>>(std::move(rows));
}

async::Task<std::vector<std::optional<std::vector<models::ProgrammeModel>>>>
GuideStoreServices::GetProgrammesForKeysAsync(std::vector<std::optional<std::string>> guideKeys,
                                              async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    auto programmes = programmes_;
    auto lists = co_await programmes->GetForTodayAsync(std::move(guideKeys));
    std::vector<std::optional<std::vector<models::ProgrammeModel>>> answers;
    answers.reserve(lists.size());
    // Moves each list into a set optional and keeps the store's order: two lists, the second one
    // empty, become two set answers, the second holding an empty list.
    for (auto& list : lists)
        answers.emplace_back(std::move(list));
    co_return answers;
}

async::Task<std::optional<models::ProgrammeModel>>
GuideStoreServices::GetCurrentProgrammeAsync(std::optional<std::string> guideKey,
                                             async::CancellationToken token)
{
    // The token is not checked here but passed on to the reader.
    auto source = nowAndNext_;
    auto programme = co_await source->GetCurrentProgrammeAsync(std::move(guideKey), token);
    co_return programme;
}

async::Task<std::optional<models::ProgrammeModel>>
GuideStoreServices::GetNextProgrammeAsync(std::optional<std::string> guideKey,
                                          async::CancellationToken token)
{
    auto source = nowAndNext_;
    auto programme = co_await source->GetNextProgrammeAsync(std::move(guideKey), token);
    co_return programme;
}

async::Task<void>
GuideStoreServices::StoreProgrammesAsync(std::vector<models::ProgrammeModel> programmes,
                                         async::CancellationToken token)
{
    auto writer = programmeWriter_;
    co_await writer->SaveAllAsync(std::move(programmes), token);
}

base::Event<const void*>& GuideStoreServices::Changed()
{
    // The reference points into the programme writer, so it is valid only while that writer lives,
    // and the event is shared with whoever else holds the writer.
    return programmeWriter_->Changed;
}

async::Task<std::optional<models::ServiceRecordA>>
GuideStoreServices::GetStateAsync(std::string key, std::int32_t kind,
                                  async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    auto states = states_;
    auto state = co_await states->FindFirstByKindAndTextAsync(std::move(key), kind);
    co_return state;
}

async::Task<models::ServiceRecordA> GuideStoreServices::SaveAsync(models::ServiceRecordA record,
                                                                  async::CancellationToken token,
                                                                  bool flag)
{
    auto writer = stateWriter_;
    auto stored = co_await writer->SaveAsync(std::move(record), token, flag);
    co_return stored;
}

} // namespace tavlo::viewmodels
