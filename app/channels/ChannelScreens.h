#pragma once

#include "app/channels/episodes/TvSerieChannelEpisodesViewController.h"
#include "app/channels/live/LiveChannelsParentViewController.h"
#include "app/channels/live/LiveChannelsViewController.h"
#include "app/channels/posters/PosterGridViewController.h"
#include "platform/ui/presenters/ViewControllerRegistry.h"

#include <functional>
#include <memory>

namespace tavlo::channels {

// Adds the channel screens to the registry: the film and series poster grids (beside the
// sections), and the live and episode screens whose view models the application names through
// the helpers below.
void RegisterChannelScreens(ui::ViewControllerRegistry& registry);

// Where a section's screen goes: beside the section list in the tablet's split view, else
// pushed over the screen that opened it.
inline ui::PresentationAttribute BesideTheSections()
{
    ui::PresentationAttribute attribute;
    attribute.kind = ui::PresentationKind::SplitDetail;
    return attribute;
}

// The poster grid for view model TViewModel, beside the sections.
template <typename TViewModel> void RegisterPosterGrid(ui::ViewControllerRegistry& registry)
{
    registry.registerView<TViewModel>(
        [](const std::shared_ptr<mvvm::ViewModel>& viewModel)
            -> std::shared_ptr<ui::ViewController> {
            return std::make_shared<PosterGridViewController<TViewModel>>(
                std::dynamic_pointer_cast<TViewModel>(viewModel));
        },
        BesideTheSections());
}

// The episode list of a series, shown modally in its own navigation stack (it has a Close
// button).
template <typename TViewModel> void RegisterEpisodeList(ui::ViewControllerRegistry& registry)
{
    ui::PresentationAttribute attribute;
    attribute.kind = ui::PresentationKind::Modal;
    attribute.modalStyle = ui::ModalPresentationStyle::FormSheet;
    attribute.wrapping = ui::NavigationWrapping::InNavigationController;
    registry.registerView<TViewModel>(
        [](const std::shared_ptr<mvvm::ViewModel>& viewModel)
            -> std::shared_ptr<ui::ViewController> {
            return std::make_shared<TvSerieChannelEpisodesViewController<TViewModel>>(
                std::dynamic_pointer_cast<TViewModel>(viewModel));
        },
        attribute);
}

// The guide child of a live section's screen: the guide's screen and the start operation of its
// view model, run each time the guide segment is shown.
struct GuideChild {
    std::shared_ptr<ui::ViewController> Screen;
    std::function<async::Task<void>()> Start;
};

// Builds the guide child from the parent's view model; no screen leaves the guide segment
// empty. The guide's screens live elsewhere, so the application hands the factory in.
template <typename TParentViewModel>
using GuideScreenFactory = std::function<GuideChild(const std::shared_ptr<TParentViewModel>&)>;

// The live section's screen, beside the sections: the channel list (its view model reached from the
// parent's `ListViewModel()`) and the guide from `guide`, switched by the segmented control.
template <typename TParentViewModel>
void RegisterLiveChannels(ui::ViewControllerRegistry& registry,
                          GuideScreenFactory<TParentViewModel> guide = {})
{
    using Parent = LiveChannelsParentViewController<TParentViewModel>;
    registry.registerView<TParentViewModel>(
        [guide](const std::shared_ptr<mvvm::ViewModel>& viewModel)
            -> std::shared_ptr<ui::ViewController> {
            auto parentViewModel = std::dynamic_pointer_cast<TParentViewModel>(viewModel);
            auto parent = std::make_shared<Parent>(parentViewModel);
            if (!parentViewModel)
                return parent;
            using ListViewModel = typename std::remove_cvref_t<
                decltype(parentViewModel->ListViewModel())>::element_type;
            using List = LiveChannelsViewController<ListViewModel>;
            auto listViewModel = parentViewModel->ListViewModel();
            auto list = std::make_shared<List>(listViewModel);
            std::weak_ptr<List> weakList = list;
            typename Parent::StartOperation start;
            if constexpr (requires { listViewModel->StartAsync(); })
                start = [listViewModel] { return listViewModel->StartAsync(); };
            parent->AddChildScreen(list, List::ChildKind, start, [weakList] {
                if (auto shown = weakList.lock())
                    shown->ConfigureNavigationItem();
            });
            if (guide) {
                auto child = guide(parentViewModel);
                if (child.Screen)
                    parent->AddChildScreen(child.Screen, Parent::kGuideKind, child.Start);
            }
            return parent;
        },
        BesideTheSections());
}

} // namespace tavlo::channels
