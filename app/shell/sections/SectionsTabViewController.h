#pragma once

#include "app/shell/screens/ScreenServices.h"
#include "platform/base/Subscription.h"
#include "platform/mvvm/WeakSubscription.h"
#include "platform/ui/controllers/TabBarController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tavlo::shell {

// Shows the section lists of the three content kinds as tabs; the lists arrive as the tab
// children its view model presents. Its title is a text of the view model, or none.
template <typename TViewModel> class SectionsTabViewController : public ui::TabBarController {
public:
    using TitleOf = std::function<std::optional<std::string>(const TViewModel&)>;

    SectionsTabViewController(std::shared_ptr<TViewModel> viewModel, ScreenServices services,
                              TitleOf titleOf)
        : viewModel_(std::move(viewModel)), services_(services), titleOf_(std::move(titleOf))
    {}

    const std::shared_ptr<TViewModel>& ViewModel() const { return viewModel_; }

    void viewDidLoad() override
    {
        ui::TabBarController::viewDidLoad();
        std::optional<std::string> title;
        if (viewModel_ && titleOf_)
            title = titleOf_(*viewModel_);
        setTitle(title.value_or(""));
        if (const auto palette = services_.Palette())
            view().setBackgroundColor(palette->BackgroundColor);
        // A view model that chooses the tab to show (once its lists are in place) is followed.
        if constexpr (requires { TViewModel::kSelectedTabProperty; }) {
            if (!viewModel_)
                return;
            auto self = std::static_pointer_cast<SectionsTabViewController>(shared_from_this());
            selectedTabChanged_ = mvvm::WeakSubscribeToProperty<SectionsTabViewController>(
                *viewModel_, TViewModel::kSelectedTabProperty, self,
                [](SectionsTabViewController& screen) { screen.ShowSelectedTab(); });
            ShowSelectedTab();
        }
    }

    // Shows the tab the view model chose, when it is there.
    void ShowSelectedTab()
    {
        if constexpr (requires { viewModel_->SelectedTab(); }) {
            const int index = int(viewModel_->SelectedTab());
            if (index >= 0 && index < int(viewControllers().size()))
                setSelectedIndex(index);
        }
    }

private:
    std::shared_ptr<TViewModel> viewModel_;
    ScreenServices services_;
    TitleOf titleOf_;
    base::Subscription selectedTabChanged_;
};

} // namespace tavlo::shell
