/*
 * Adds a query by start time to the generic data service for programmes, keeping the database
 * options to check how dates are stored.
 */
#pragma once

#include "core/data/DataService.h"
#include "core/models/ProgrammeModel.h"

namespace tavlo::data {

class ProgrammeDataService : public DataService<ProgrammeEntity, models::ProgrammeModel> {
public:
    // The base is initialised before options_, so it gets a copy of options and the member takes
    // the original; moving it into the base would leave options_ null.
    ProgrammeDataService(std::shared_ptr<DatabaseProvider> provider,
                         std::shared_ptr<DatabaseOptions> options, std::shared_ptr<Mapper> mapper,
                         std::shared_ptr<base::ILoggerFactory> loggerFactory,
                         std::shared_ptr<base::Messenger> messages)
        : DataService(std::move(provider), options, std::move(mapper), std::move(loggerFactory),
                      std::move(messages), "ProgrammeDataService"),
          options_(std::move(options))
    {}

    // Entries starting at or after `date`, earliest first.
    async::Task<std::vector<models::ProgrammeModel>>
    GetProgrammeRowsForDateAsync(base::DateTime date);

private:
    std::shared_ptr<DatabaseOptions> options_;
};

} // namespace tavlo::data
