#pragma once

#include "app/shell/screens/ScreenServices.h"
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
    }

private:
    std::shared_ptr<TViewModel> viewModel_;
    ScreenServices services_;
    TitleOf titleOf_;
};

} // namespace tavlo::shell
