/*
 * Writes the diagnostics as lines of "label: value": version and time first, then the stored
 * amounts, then the number of custom guides. The text is built in one pass, with a single wait for
 * the counting.
 */
#include "core/app/services/DiagnosticsExport.h"

#include "core/app/guide/GuideCatalog.h"
#include "core/app/services/StoredAmounts.h"

#include <fmt/format.h>

namespace tavlo::app {

DiagnosticsExport::DiagnosticsExport(std::shared_ptr<IAppInfoService> appInfo,
                                     std::shared_ptr<StoredAmounts> amounts,
                                     std::shared_ptr<GuideCatalog> guides,
                                     std::shared_ptr<base::IClock> clock)
    : appInfo_(std::move(appInfo)), amounts_(std::move(amounts)), guides_(std::move(guides)),
      clock_(std::move(clock))
{}

async::Task<std::string> DiagnosticsExport::ExportAsync()
{
    // A local owner keeps the counter alive while the export waits for it.
    auto amounts = amounts_;
    std::string text =
        fmt::format("Version: {} ({})\nTime: {}\n", appInfo_->VersionText().value_or("unknown"),
                    appInfo_->BuildText().value_or("unknown"), clock_->UtcNow().ToIsoString());
    // The time line was written before this wait, so it tells when the export began, not when the
    // counting ended.
    const auto counts = co_await amounts->RunOwnWorkAsync();
    for (const auto& [label, number] : counts)
        text += fmt::format("{}: {}\n", label, number);
    text += fmt::format("Custom guides: {}\n", guides_->CustomGuides().size());
    co_return text;
}

} // namespace tavlo::app
