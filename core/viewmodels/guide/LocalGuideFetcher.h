#pragma once

#include "core/viewmodels/screens/GuideGridServices.h"

#include <memory>

namespace tavlo::app {
class GuideRefresher;
} // namespace tavlo::app
namespace tavlo::data {
class DatabaseProvider;
class Mapper;
} // namespace tavlo::data

namespace tavlo::viewmodels {

// The guide grid's fetcher over the guides the user has (custom guides and Xtream Codes
// guides): it first brings the guides whose interval has passed up to date, then answers the
// stored programmes of the asked guide keys that overlap the window, each with its key, so the
// grid storing them again changes nothing. A guide that fails to update never fails the answer:
// its earlier programmes are answered.
class LocalGuideFetcher : public IGuideFetcher {
public:
    LocalGuideFetcher(std::shared_ptr<app::GuideRefresher> refresher,
                      std::shared_ptr<data::DatabaseProvider> database,
                      std::shared_ptr<data::Mapper> mapper);

    async::Task<std::optional<GuideFetchResponse>>
    FetchGuideAsync(std::vector<std::string> guideKeys, base::DateTime from, base::DateTime to,
                    async::CancellationToken token) override;

private:
    std::shared_ptr<app::GuideRefresher> refresher_;
    std::shared_ptr<data::DatabaseProvider> database_;
    std::shared_ptr<data::Mapper> mapper_;
};

} // namespace tavlo::viewmodels
