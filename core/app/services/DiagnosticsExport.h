#pragma once

#include "core/app/CoreServices.h"
#include "core/app/diagnostics/CrashReporting.h"
#include "platform/base/Clock.h"

#include <memory>

namespace tavlo::app {

class GuideCatalog;
class StoredAmounts;

// The diagnostics text attached to error reports: the application's version, the time, and how
// much the user has stored (playlists, entries, programmes, downloads, custom guides). It
// carries counts only, never an address, a name or a credential.
class DiagnosticsExport : public IDiagnosticsExporter {
public:
    DiagnosticsExport(std::shared_ptr<IAppInfoService> appInfo,
                      std::shared_ptr<StoredAmounts> amounts, std::shared_ptr<GuideCatalog> guides,
                      std::shared_ptr<base::IClock> clock);

    async::Task<std::string> ExportAsync() override;

private:
    std::shared_ptr<IAppInfoService> appInfo_;
    std::shared_ptr<StoredAmounts> amounts_;
    std::shared_ptr<GuideCatalog> guides_;
    std::shared_ptr<base::IClock> clock_;
};

} // namespace tavlo::app
