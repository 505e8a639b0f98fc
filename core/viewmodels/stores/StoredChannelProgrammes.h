/*
 * Adapts the stored programme guide to the source interface that asks for a channel's current and
 * next programme.
 */
#pragma once

#include "core/viewmodels/stores/IChannelProgrammeSource.h"

#include <memory>

namespace tavlo::data {
// A declaration is enough here, since a shared_ptr member needs no complete type.
class ProgrammeStore;
}

namespace tavlo::viewmodels {

// Now and next from the stored guide.
class StoredChannelProgrammes : public IChannelProgrammeSource {
public:
    // Throws std::invalid_argument on a null store, so the queries can rely on having one.
    explicit StoredChannelProgrammes(std::shared_ptr<data::ProgrammeStore> programmes);

    async::Task<std::optional<models::ProgrammeModel>>
    GetCurrentProgrammeAsync(std::optional<std::string> guideKey,
                             async::CancellationToken token) override;
    async::Task<std::optional<models::ProgrammeModel>>
    GetNextProgrammeAsync(std::optional<std::string> guideKey,
                          async::CancellationToken token) override;

private:
    std::shared_ptr<data::ProgrammeStore> programmes_;
};

} // namespace tavlo::viewmodels
