#pragma once

#include "core/viewmodels/content/SettingsListViewModel.h"
#include "platform/base/Event.h"

#include <string>

namespace tavlo::viewmodels {

// The "follow us" page: three rows (the web site, the news and the community), each asking the
// view to open its address through LinkRequested. Main thread only.
class SettingsSocialViewModel : public SettingsListViewModel {
public:
    static constexpr std::int32_t kWebsiteRow = 7;
    static constexpr std::int32_t kNewsRow = 5;
    static constexpr std::int32_t kCommunityRow = 6;
    static constexpr const char* kWebsiteAddress = "https://tavlo.app";
    static constexpr const char* kNewsAddress = "https://tavlo.app/news";
    static constexpr const char* kCommunityAddress = "https://tavlo.app/community";

    SettingsSocialViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                            std::shared_ptr<mvvm::NavigationService> navigationService,
                            std::shared_ptr<app::TextService> texts);

    base::Event<const std::string&>& LinkRequested() { return linkRequested_; }

    void ViewCreated() override;
    void BuildRows();

private:
    Row MakeLinkRow(std::int32_t kind, const char* titleKey, const char* subtitleKey,
                    std::string address);

    base::Event<const std::string&> linkRequested_;
};

} // namespace tavlo::viewmodels
