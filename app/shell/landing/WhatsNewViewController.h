#pragma once

#include "app/shell/screens/BoundViewController.h"
#include "core/viewmodels/screens/WhatsNewViewModel.h"

#include <functional>
#include <memory>

namespace tavlo::ui {
class Label;
class StackView;
} // namespace tavlo::ui

namespace tavlo::kit {
class ButtonGradientView;
}

namespace tavlo::shell {

// Tells what changed in a new version: an optional upper block and a lower block of title and
// body, and a wide gradient button at the bottom that runs the view model's command.
class WhatsNewViewController : public BoundViewController<viewmodels::WhatsNewViewModel> {
public:
    static constexpr const char* kButtonTitleKey = "ContinueButton";
    static constexpr double kStackTopInset = 32;
    static constexpr double kButtonBottomInset = 16;
    static constexpr double kButtonSideInset = 26;
    static constexpr double kButtonHeight = 55;

    using BoundViewController::BoundViewController;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillTransitionToSize(ui::Size size) override;

    ui::StackView& OuterStack() const { return *outerStack_; }
    // The optional block shown above the other one.
    ui::StackView& UpperBlock() const { return *upperBlock_; }
    ui::StackView& LowerBlock() const { return *lowerBlock_; }
    ui::Label& UpperTitleLabel() const { return *upperTitle_; }
    ui::Label& LowerBodyLabel() const { return *lowerBody_; }
    kit::ButtonGradientView& ActionButton() const { return *button_; }
    std::size_t ConstraintCount() const { return constraintCount_; }

private:
    // Made once; later layout passes and size changes reuse them.
    void InstallConstraints();

    std::shared_ptr<ui::StackView> outerStack_;
    std::shared_ptr<ui::StackView> upperBlock_;
    std::shared_ptr<ui::StackView> lowerBlock_;
    std::shared_ptr<ui::Label> upperTitle_;
    std::shared_ptr<ui::Label> upperBody_;
    std::shared_ptr<ui::Label> lowerTitle_;
    std::shared_ptr<ui::Label> lowerBody_;
    std::shared_ptr<kit::ButtonGradientView> button_;
    bool constraintsInstalled_ = false;
    std::size_t constraintCount_ = 0;
};

} // namespace tavlo::shell
