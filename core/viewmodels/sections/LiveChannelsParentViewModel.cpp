/*
 * Passes the life cycle of a live section's screen on to its children: a channel list that must
 * exist and a guide that may be null. Prepare gives both the same section before anything loads,
 * InitializeAsync loads the base and then the list, and StartGuideAsync loads the guide on its
 * own.
 */
#include "core/viewmodels/sections/LiveChannelsParentViewModel.h"

#include <stdexcept>
#include <utility>

namespace tavlo::viewmodels {

LiveChannelsParentViewModel::LiveChannelsParentViewModel(
    std::shared_ptr<base::ILoggerFactory> loggerFactory,
    std::shared_ptr<mvvm::NavigationService> navigationService,
    std::shared_ptr<LiveChannelListViewModel> list, std::shared_ptr<EPGGridViewModel> guide)
    : ParameterViewModel(std::move(loggerFactory), std::move(navigationService)),
      list_(std::move(list)), guide_(std::move(guide))
{
    if (!list_)
        throw std::invalid_argument("LiveChannelsParentViewModel needs its channel list");
}

void LiveChannelsParentViewModel::Prepare(std::optional<ScreenParameter> section)
{
    section_ = section;
    list_->Prepare(section);
    if (guide_)
        guide_->Prepare(std::move(section));
}

async::Task<void> LiveChannelsParentViewModel::InitializeAsync()
{
    co_await ParameterViewModel::InitializeAsync();
    // The local copy keeps the list alive while its load is suspended, even if this view model is
    // released meanwhile.
    auto list = list_;
    co_await list->InitializeAsync();
}

async::Task<void> LiveChannelsParentViewModel::StartGuideAsync()
{
    if (!guide_ || guideStarted_)
        co_return;
    // Set before the wait, so a second call made while the guide is still loading returns at once.
    guideStarted_ = true;
    auto guide = guide_;
    co_await guide->InitializeAsync();
}

void LiveChannelsParentViewModel::ViewDestroy(mvvm::ViewFinishing viewFinishing)
{
    ParameterViewModel::ViewDestroy(viewFinishing);
    list_->ViewDestroy(viewFinishing);
    if (guide_)
        guide_->ViewDestroy(viewFinishing);
}

const mvvm::PropertyRegistry& LiveChannelsParentViewModel::Properties() const
{
    static const auto registry =
        mvvm::PropertyRegistry::Extending(ParameterViewModel::Properties())
            .Add(kChildrenChangedProperty, &LiveChannelsParentViewModel::Section);
    return registry;
}

} // namespace tavlo::viewmodels
