#pragma once

#include "core/models/ChannelModel.h"
#include "core/models/ProgrammeModel.h"
#include "core/models/ServiceRecords.h"
#include "core/viewmodels/stores/IChannelProgrammeSource.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/base/DateTime.h"
#include "platform/base/Event.h"

#include <optional>
#include <string>
#include <vector>

namespace tavlo::viewmodels {

// The services the guide grid works with. Each is small so that the grid can be tested over
// the real stores (GuideStoreServices) and over fakes where no real service exists yet.

// The live channels of a channel group. None stands for a group the source cannot answer for.
class IGuideChannelSource {
public:
    virtual ~IGuideChannelSource() = default;
    virtual async::Task<std::optional<std::vector<models::ChannelModel>>>
    GetChannelsAsync(base::Guid groupId, async::CancellationToken token) = 0;
};

// The stored guide of one channel, by its guide key: today's programmes, and (as for the
// channel items) the one on now and the next.
class IGuideReader : public IChannelProgrammeSource {
public:
    // Today's programmes in guide order; none or empty when the channel has none.
    virtual async::Task<std::optional<std::vector<models::ProgrammeModel>>>
    GetProgrammesAsync(std::optional<std::string> guideKey, async::CancellationToken token) = 0;

    // The same for many channels: element i answers guideKeys[i]. This asks for each in turn;
    // a reader over a database answers all of them at once.
    virtual async::Task<std::vector<std::optional<std::vector<models::ProgrammeModel>>>>
    GetProgrammesForKeysAsync(std::vector<std::optional<std::string>> guideKeys,
                              async::CancellationToken token)
    {
        std::vector<std::optional<std::vector<models::ProgrammeModel>>> answers;
        answers.reserve(guideKeys.size());
        for (auto& key : guideKeys)
            answers.push_back(co_await GetProgrammesAsync(std::move(key), token));
        co_return answers;
    }
};

// Where fetched programmes are stored. Changed is raised (on any thread) after a write.
class IProgrammeStore {
public:
    virtual ~IProgrammeStore() = default;
    virtual async::Task<void> StoreProgrammesAsync(std::vector<models::ProgrammeModel> programmes,
                                                   async::CancellationToken token) = 0;
    virtual base::Event<const void*>& Changed() = 0;
};

// A guide fetcher's answer; Programmes is none when the answer carried no programme list.
struct GuideFetchResponse {
    std::optional<std::vector<models::ProgrammeModel>> Programmes;
};

// Fetches the programmes of many guide keys for a time window from the guide service.
class IGuideFetcher {
public:
    virtual ~IGuideFetcher() = default;
    // None when the service gave no answer.
    virtual async::Task<std::optional<GuideFetchResponse>>
    FetchGuideAsync(std::vector<std::string> guideKeys, base::DateTime from, base::DateTime to,
                    async::CancellationToken token) = 0;
};

// The refresh state of a group's guide: Text is the state key, Integer2 the record's kind,
// Integer1 the status (1 while an update runs, 0 after it) and UpdatedAt the last run.
class IRefreshStateReader {
public:
    virtual ~IRefreshStateReader() = default;
    virtual async::Task<std::optional<models::ServiceRecordA>>
    GetStateAsync(std::string key, std::int32_t kind, async::CancellationToken token) = 0;
};

class IRefreshStateWriter {
public:
    virtual ~IRefreshStateWriter() = default;
    // Answers the stored record.
    virtual async::Task<models::ServiceRecordA>
    SaveAsync(models::ServiceRecordA record, async::CancellationToken token, bool flag) = 0;
};

} // namespace tavlo::viewmodels
