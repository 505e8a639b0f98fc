#pragma once

#include "platform/ui/controllers/SplitViewController.h"

namespace tavlo::shell {

// In a collapsed split view a detail is pushed onto the primary column's navigation stack
// (a navigation controller given as detail gives its top screen); an expanded split view shows
// the detail itself.
class SplitDetailDelegate : public ui::SplitViewControllerDelegate {
public:
    bool showDetailViewController(ui::SplitViewController& split,
                                  const std::shared_ptr<ui::ViewController>& detail) override;
};

} // namespace tavlo::shell
