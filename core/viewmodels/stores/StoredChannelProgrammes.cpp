/*
 * Answers the current and the next programme for a guide key by passing each question to the
 * programme store. Both methods check the token, hold the store in a local and await its answer.
 */
#include "core/viewmodels/stores/StoredChannelProgrammes.h"

#include "core/data/ProgrammeStore.h"

#include <stdexcept>

namespace tavlo::viewmodels {

StoredChannelProgrammes::StoredChannelProgrammes(std::shared_ptr<data::ProgrammeStore> programmes)
    : programmes_(std::move(programmes))
{
    // Refused here because both queries dereference the store without a check.
    if (!programmes_)
        throw std::invalid_argument("StoredChannelProgrammes needs the programme store");
}

async::Task<std::optional<models::ProgrammeModel>>
StoredChannelProgrammes::GetCurrentProgrammeAsync(std::optional<std::string> guideKey,
                                                  async::CancellationToken token)
{
    // Cancellation is looked at once, before the query; the store is not given the token, so
    // cancelling later does not stop the query.
    async::ThrowIfCancellationRequested(token);
    auto programmes = programmes_;
    auto programme = co_await programmes->GetOnNowAsync(std::move(guideKey));
    co_return programme;
}

async::Task<std::optional<models::ProgrammeModel>>
StoredChannelProgrammes::GetNextProgrammeAsync(std::optional<std::string> guideKey,
                                               async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    auto programmes = programmes_;
    auto programme = co_await programmes->GetFromNowAsync(std::move(guideKey));
    co_return programme;
}

} // namespace tavlo::viewmodels
