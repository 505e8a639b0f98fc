#pragma once

#include "core/data/DataService.h"
#include "core/data/Entities.h"
#include "core/models/ServiceRecords.h"
#include "core/viewmodels/content/FilmDetailServices.h"
#include "platform/base/Logger.h"

#include <memory>
#include <optional>
#include <string>

namespace tavlo::data {
class LocalStore7;
}
namespace tavlo::net {
class IApiClient;
}

namespace tavlo::viewmodels {

// Films' details from what this computer has: the stored detail records, found by the key text
// of the film's entry or by title; and, where a service address is configured, the REST
// service's item call, asked with the film's title. What the service answers is its name (the
// title) and its address (kept as the trailer link only when it is an absolute http(s)
// address: the screen hands links to the desktop to open).
class StoredFilmDetails : public IFilmDetailSource {
public:
    using DetailWriter = data::DataServiceBase<data::StoredRecordC, models::ServiceRecordC>;

    // `service` may be null: no service is configured.
    StoredFilmDetails(std::shared_ptr<data::LocalStore7> store,
                      std::shared_ptr<DetailWriter> writer,
                      std::shared_ptr<net::IApiClient> service,
                      std::shared_ptr<base::ILoggerFactory> loggers);

    async::Task<std::optional<ItemDetails>> GetByKeyAsync(std::string keyText,
                                                          async::CancellationToken token) override;
    async::Task<std::optional<ItemDetails>> SearchAsync(std::string title,
                                                        std::optional<std::string> firstNumber,
                                                        std::optional<std::string> secondNumber,
                                                        async::CancellationToken token) override;
    async::Task<ItemDetails> SaveAsync(ItemDetails detail, async::CancellationToken token) override;

    // The item the service is asked for: the title, with an episode's numbers after it.
    static std::string ServiceItemKey(const std::string& title,
                                      const std::optional<std::string>& firstNumber,
                                      const std::optional<std::string>& secondNumber);
    static ItemDetails ToDetails(const models::ServiceRecordC& record);

private:
    async::Task<std::optional<ItemDetails>> AskServiceAsync(std::string key,
                                                            async::CancellationToken token);

    std::shared_ptr<data::LocalStore7> store_;
    std::shared_ptr<DetailWriter> writer_;
    std::shared_ptr<net::IApiClient> service_;
    std::shared_ptr<base::ILogger> logger_;
};

} // namespace tavlo::viewmodels
