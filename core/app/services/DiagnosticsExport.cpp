#include "core/app/services/DiagnosticsExport.h"

#include "core/app/guide/GuideCatalog.h"
#include "core/data/DatabaseProvider.h"
#include "core/data/Entities.h"

#include <fmt/format.h>

#include <utility>
#include <vector>

namespace tavlo::app {

namespace {

// Table names come from the entities, never from outside input.
std::vector<std::pair<std::string, std::string>> CountedTables()
{
    return {{"Playlists", data::StoredRecordD::Table().Name},
            {"Entries", data::ChannelEntity::Table().Name},
            {"Programmes", data::ProgrammeEntity::Table().Name},
            {"Downloads", data::DownloadEntity::Table().Name}};
}

} // namespace

DiagnosticsExport::DiagnosticsExport(std::shared_ptr<IAppInfoService> appInfo,
                                     std::shared_ptr<data::DatabaseProvider> database,
                                     std::shared_ptr<GuideCatalog> guides,
                                     std::shared_ptr<base::IClock> clock)
    : appInfo_(std::move(appInfo)), database_(std::move(database)), guides_(std::move(guides)),
      clock_(std::move(clock))
{}

async::Task<std::string> DiagnosticsExport::ExportAsync()
{
    auto database = database_;
    std::string text =
        fmt::format("Version: {} ({})\nTime: {}\n", appInfo_->VersionText().value_or("unknown"),
                    appInfo_->BuildText().value_or("unknown"), clock_->UtcNow().ToIsoString());
    auto count = [](data::Connection& connection) {
        std::vector<std::pair<std::string, std::int64_t>> counts;
        for (const auto& [label, table] : CountedTables())
            counts.emplace_back(label, connection.Scalar("SELECT COUNT(*) FROM " + table));
        return counts;
    };
    const auto counts = co_await database->RunAsync(std::move(count));
    for (const auto& [label, number] : counts)
        text += fmt::format("{}: {}\n", label, number);
    text += fmt::format("Custom guides: {}\n", guides_->CustomGuides().size());
    co_return text;
}

} // namespace tavlo::app
