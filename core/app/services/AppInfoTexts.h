#pragma once

#include "core/app/CoreServices.h"

#include <memory>

namespace tavlo::deviceservices {
class AppInfoService;
} // namespace tavlo::deviceservices

namespace tavlo::app {

// The application's version texts as the core reads them, from the application information of
// the bundle; a text the bundle does not give is none.
class AppInfoTexts : public IAppInfoService {
public:
    explicit AppInfoTexts(std::shared_ptr<deviceservices::AppInfoService> info);

    std::optional<std::string> VersionText() const override;
    std::optional<std::string> BuildText() const override;

private:
    std::shared_ptr<deviceservices::AppInfoService> info_;
};

} // namespace tavlo::app
