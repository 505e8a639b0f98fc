#pragma once

#include "platform/base/Event.h"
#include "platform/ui/Button.h"

#include <memory>
#include <string>
#include <vector>

namespace tavlo::ui {

class BarButtonItem;
class ViewController;

// The cast button: it lists the renderers discovered on the network in an action sheet and
// reports the one chosen. It hides itself while there are none.
class RouteButton : public Button {
public:
    RouteButton();
    static std::shared_ptr<RouteButton> create() { return std::make_shared<RouteButton>(); }

    const std::vector<std::string>& renderers() const { return renderers_; }
    void setRenderers(std::vector<std::string> names);
    // The renderer in use, shown with a check mark; -1 for this computer.
    int activeRenderer() const { return active_; }
    void setActiveRenderer(int index);
    // Where the list is presented from.
    std::weak_ptr<ViewController> presenter;
    // Raised with the index chosen, or -1 for "This Computer".
    base::Event<int> rendererChosen;

    // Shows the list (as a tap does).
    void showRenderers();
    // A bar button item that shows this button.
    std::shared_ptr<BarButtonItem> makeBarButtonItem();

private:
    std::vector<std::string> renderers_;
    int active_ = -1;
};

} // namespace tavlo::ui
