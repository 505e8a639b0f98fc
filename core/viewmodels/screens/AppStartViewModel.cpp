/*
 * Drives start-up as a single coroutine that ViewAppearing launches without waiting for it.
 * RunStartupAsync awaits each job before the next, so a job that throws keeps the later ones, the
 * start-up service and the first screen from running. The version is compared and stored only
 * after all of that succeeded, so a failed job leaves the stored version as it was.
 */
#include "core/viewmodels/screens/AppStartViewModel.h"

#include "core/viewmodels/screens/OnBoardingViewModel.h"
#include "core/viewmodels/screens/WhatsNewViewModel.h"
#include "platform/async/Delay.h"
#include "platform/async/FireAndForget.h"

namespace tavlo::viewmodels {

AppStartViewModel::AppStartViewModel(
    std::shared_ptr<base::ILoggerFactory> loggerFactory,
    std::shared_ptr<mvvm::NavigationService> navigationService,
    std::shared_ptr<app::BackgroundJobRegistry> backgroundJobRegistry,
    std::shared_ptr<IAppStartupService> startupService,
    std::shared_ptr<IAppInfoService> appInfoService, std::shared_ptr<base::Preferences> preferences,
    base::TimeSpan firstScreenDelay)
    : ViewModel(std::move(loggerFactory), std::move(navigationService)),
      backgroundJobRegistry_(std::move(backgroundJobRegistry)),
      startupService_(std::move(startupService)), appInfoService_(std::move(appInfoService)),
      preferences_(std::move(preferences)), firstScreenDelay_(firstScreenDelay)
{}

void AppStartViewModel::ViewAppearing()
{
    ViewModel::ViewAppearing();
    if (hasStarted_)
        return;
    auto self = std::static_pointer_cast<AppStartViewModel>(shared_from_this());
    // The lambda captures nothing and takes the pointer as a parameter, because a coroutine keeps
    // its parameters in its frame, while captures would die with the lambda.
    auto run = [](std::shared_ptr<AppStartViewModel> viewModel) -> async::Task<void> {
        co_await viewModel->RunStartupAsync();
    };
    async::FireAndForget(run(self), Logger());
}

async::Task<void> AppStartViewModel::RunStartupAsync()
{
    if (hasStarted_)
        co_return;
    // Set before the first co_await, so a second appearance while the jobs run finds it already
    // true.
    hasStarted_ = true;

    auto registry = backgroundJobRegistry_;
    auto startJob = registry->FindJob(std::string(kStartJobIdentifier));
    if (startJob)
        co_await startJob->ExecuteAsync({});
    const auto jobs = registry->GetJobs(0, true);
    for (const auto& job : jobs)
        co_await job->ExecuteAsync({});
    auto startup = startupService_;
    co_await startup->StartAsync({});

    // Version "2.1" and build "340" give "2.1+340", so a new build alone also counts as another
    // version.
    const std::string version =
        appInfoService_->VersionText() + kVersionSeparator + appInfoService_->BuildText();
    const auto stored = preferences_->Get(kVersionKey);
    if (stored == version)
        co_return;
    preferences_->Set(kVersionKey, version);
    co_await async::Delay(firstScreenDelay_);
    auto navigation = Navigation();
    // A new user has nothing to compare with: what changed means something only after an
    // update; a first start explains the application instead.
    if (!stored)
        co_await navigation->NavigateAsync<OnBoardingViewModel>();
    else
        co_await navigation->NavigateAsync<WhatsNewViewModel>();
}

} // namespace tavlo::viewmodels
