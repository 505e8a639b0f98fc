#pragma once

#include "app/shell/settingsforms/FormServices.h"
#include "core/viewmodels/content/StatusInfoViewModel.h"
#include "platform/ui/controllers/ViewController.h"

#include <memory>

namespace tavlo::ui {
class BarButtonItem;
class Label;
class StackView;
} // namespace tavlo::ui

namespace tavlo::catalogue {

// Explains what the playlists and the guide are doing: two blocks of a title and a text, the
// second hidden when it has no text, and Close on the bar. The texts are read each time the
// screen appears, since they follow the current state. Main thread only.
class StatusInfoViewController : public ui::ViewController {
public:
    StatusInfoViewController(std::shared_ptr<viewmodels::StatusInfoViewModel> vm,
                             shell::FormServices services);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    ui::Label& FirstTitleLabel() const { return *firstTitle_; }
    ui::Label& FirstTextLabel() const { return *firstText_; }
    ui::Label& SecondTitleLabel() const { return *secondTitle_; }
    ui::Label& SecondTextLabel() const { return *secondText_; }
    ui::StackView& SecondBlock() const { return *secondBlock_; }
    ui::BarButtonItem& CloseButton() const { return *close_; }

private:
    void ShowTexts();

    std::shared_ptr<viewmodels::StatusInfoViewModel> vm_;
    shell::FormServices services_;
    std::shared_ptr<ui::StackView> stack_;
    std::shared_ptr<ui::StackView> secondBlock_;
    std::shared_ptr<ui::Label> firstTitle_;
    std::shared_ptr<ui::Label> firstText_;
    std::shared_ptr<ui::Label> secondTitle_;
    std::shared_ptr<ui::Label> secondText_;
    std::shared_ptr<ui::BarButtonItem> close_;
};

} // namespace tavlo::catalogue
