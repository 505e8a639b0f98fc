#pragma once

#include "core/viewmodels/screens/EPGGridViewModel.h"
#include "core/viewmodels/screens/ScreenParameter.h"
#include "core/viewmodels/sections/LiveChannelListViewModel.h"
#include "platform/mvvm/ViewModel.h"

#include <memory>
#include <optional>
#include <string>

namespace tavlo::viewmodels {

// The screen of one live section: its channel list and, when the application has one, its
// programme guide, both over the section it is opened with. The list loads with this screen;
// the guide loads the first time it is shown. Main thread only.
class LiveChannelsParentViewModel
    : public mvvm::ParameterViewModel<std::optional<ScreenParameter>> {
public:
    // Changes when the children were replaced; the screen shows the chosen one again.
    static constexpr const char* kChildrenChangedProperty = "Section";

    LiveChannelsParentViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                                std::shared_ptr<mvvm::NavigationService> navigationService,
                                std::shared_ptr<LiveChannelListViewModel> list,
                                std::shared_ptr<EPGGridViewModel> guide);

    const std::optional<ScreenParameter>& Section() const { return section_; }
    std::optional<std::string> SectionTitle() const
    {
        return section_ ? section_->Title : std::nullopt;
    }
    const std::shared_ptr<LiveChannelListViewModel>& ListViewModel() const { return list_; }
    // None when the application shows no guide.
    const std::shared_ptr<EPGGridViewModel>& GuideViewModel() const { return guide_; }

    using ParameterViewModel::Prepare;
    void Prepare(std::optional<ScreenParameter> section) override;
    async::Task<void> InitializeAsync() override;
    // Loads the guide the first time it is shown; later calls do nothing.
    async::Task<void> StartGuideAsync();
    void ViewDestroy(mvvm::ViewFinishing viewFinishing) override;

    const mvvm::PropertyRegistry& Properties() const override;

private:
    std::optional<ScreenParameter> section_;
    std::shared_ptr<LiveChannelListViewModel> list_;
    std::shared_ptr<EPGGridViewModel> guide_;
    bool guideStarted_ = false;
};

} // namespace tavlo::viewmodels
