#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/controllers/ViewController.h"

#include <memory>
#include <string>

namespace tavlo::ui {

// Where a presenter puts a screen.
enum class PresentationKind {
    // The window's root, replacing what was there.
    Root,
    // Pushed on the navigation stack that shows now.
    Push,
    // Presented modally over everything, in `modalStyle`.
    Modal,
    // One more tab of the tab bar controller that shows now.
    TabChild,
    // The primary or the secondary column of the split view controller that shows now.
    SplitPrimary,
    SplitDetail
};

enum class NavigationWrapping { None, InNavigationController };

// How a registered screen is shown.
struct PresentationAttribute {
    PresentationKind kind = PresentationKind::Push;
    ModalPresentationStyle modalStyle = ModalPresentationStyle::Automatic;
    // Root, modal and split screens may come with their own navigation stack.
    NavigationWrapping wrapping = NavigationWrapping::None;
    Size preferredContentSize;
    std::string tabTitle;
    std::shared_ptr<Image> tabImage;
};

} // namespace tavlo::ui
