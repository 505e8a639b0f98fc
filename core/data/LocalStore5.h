#pragma once

#include "core/data/StoreBase.h"
#include "core/models/DownloadModel.h"

namespace tavlo::data {

// The downloads, looked up by their Text1 and by state.
class LocalStore5 : public StoreBase<DownloadEntity, models::DownloadModel> {
public:
    using StoreBase::StoreBase;

    async::Task<bool> HasDownloadWithTextAsync(std::optional<std::string> text);
    async::Task<std::vector<models::DownloadModel>>
    GetDownloadsWithTextAsync(std::optional<std::string> text);
    // Downloads in state 2 or 1.
    async::Task<std::vector<models::DownloadModel>> GetDownloadsInStatesAsync();
    // Scheduled downloads, soonest first.
    async::Task<std::vector<models::DownloadModel>> GetDownloadsByStatementAAsync();
    // Completed downloads (state 3).
    async::Task<std::vector<models::DownloadModel>> GetDownloadsByStatementBAsync();
    async::Task<std::optional<models::DownloadModel>>
    FindDownloadWithTextAsync(std::optional<std::string> text);
};

} // namespace tavlo::data
