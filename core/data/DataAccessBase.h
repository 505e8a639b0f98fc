#pragma once

#include "core/data/DatabaseProvider.h"

#include <memory>

namespace tavlo::data {

// Holds the database provider of a store or data service and forwards work to it.
class DataAccessBase {
public:
    explicit DataAccessBase(std::shared_ptr<DatabaseProvider> provider)
        : provider_(std::move(provider))
    {}
    virtual ~DataAccessBase() = default;

    async::Task<void> ExecuteAsync(std::function<void(Connection&)> work)
    {
        return provider_->ExecuteAsync(std::move(work));
    }
    template <typename F> auto RunAsync(F work) { return provider_->RunAsync(std::move(work)); }

protected:
    std::shared_ptr<DatabaseProvider> provider_;
};

} // namespace tavlo::data
