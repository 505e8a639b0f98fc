#pragma once

#include "core/app/CoreServices.h"
#include "core/viewmodels/screens/AppStartServices.h"

#include <memory>

namespace tavlo::viewmodels {

// The start screen's version texts over the core's application information; a text the
// application does not know is empty.
class AppVersionTexts : public IAppInfoService {
public:
    explicit AppVersionTexts(std::shared_ptr<app::IAppInfoService> info) : info_(std::move(info)) {}

    std::string VersionText() const override { return info_->VersionText().value_or(""); }
    std::string BuildText() const override { return info_->BuildText().value_or(""); }

private:
    std::shared_ptr<app::IAppInfoService> info_;
};

} // namespace tavlo::viewmodels
