#pragma once

#include "core/viewmodels/content/SettingsListViewModel.h"

namespace tavlo::viewmodels {

// A settings page whose screen shows what it needs by itself: it lists no rows.
class EmptySettingsViewModel : public SettingsListViewModel {
public:
    EmptySettingsViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                           std::shared_ptr<mvvm::NavigationService> navigationService)
        : SettingsListViewModel(std::move(loggerFactory), std::move(navigationService), nullptr)
    {}
};

} // namespace tavlo::viewmodels
