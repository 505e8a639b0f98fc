#pragma once

#include "core/app/jobs/BackgroundJobRegistry.h"
#include "core/viewmodels/screens/AppStartServices.h"
#include "platform/base/Preferences.h"
#include "platform/base/TimeSpan.h"
#include "platform/mvvm/NavigationService.h"
#include "platform/mvvm/ViewModel.h"

#include <memory>
#include <string>

namespace tavlo::viewmodels {

// The start-up screen. The first time its view appears it runs the guide clean-up job, then
// every start-up job (kind 0) in sorted order, then the start-up service; then, after a short
// pause, the very first start (no version stored yet) shows the onboarding, and a start of
// another version than the one the previous start stored shows what is new; either stores the
// running version first, so each shows once. Nothing is caught: a failure ends the routine and
// is logged. Main thread only.
class AppStartViewModel : public mvvm::ViewModel {
public:
    // The preferences key of the version that last started.
    static constexpr const char* kVersionKey = "app.whats_new_version";
    static constexpr const char* kVersionSeparator = "+";
    // The scheduled job that runs at every start as well.
    static constexpr const char* kStartJobIdentifier = "tavlo.job.cutoff";

    AppStartViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                      std::shared_ptr<mvvm::NavigationService> navigationService,
                      std::shared_ptr<app::BackgroundJobRegistry> backgroundJobRegistry,
                      std::shared_ptr<IAppStartupService> startupService,
                      std::shared_ptr<IAppInfoService> appInfoService,
                      std::shared_ptr<base::Preferences> preferences,
                      base::TimeSpan firstScreenDelay = base::TimeSpan::FromSeconds(1.0));

    bool HasStarted() const { return hasStarted_; }

    // Starts the start-up routine, once per instance.
    void ViewAppearing() override;
    async::Task<void> RunStartupAsync();

private:
    std::shared_ptr<app::BackgroundJobRegistry> backgroundJobRegistry_;
    std::shared_ptr<IAppStartupService> startupService_;
    std::shared_ptr<IAppInfoService> appInfoService_;
    std::shared_ptr<base::Preferences> preferences_;
    base::TimeSpan firstScreenDelay_;
    bool hasStarted_ = false;
};

} // namespace tavlo::viewmodels
