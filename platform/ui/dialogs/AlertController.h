#pragma once

#include "platform/ui/controllers/PresentationController.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/dialogs/AlertAction.h"
#include "platform/ui/text/TextField.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::ui {

class Button;
class Label;

enum class AlertControllerStyle { ActionSheet, Alert };

// An alert (a box in the middle of the window) or an action sheet (a popover from its anchor
// where the window is wide, a list from the bottom where it is narrow). Choosing an action
// dismisses it and then runs the action's handler. Keys: Return chooses the highlighted (at
// first the preferred or default) action, Escape the cancel action, the arrows and Tab move
// the highlight.
class AlertController : public ViewController {
public:
    AlertController(std::optional<std::string> title, std::optional<std::string> message,
                    AlertControllerStyle style);
    static std::shared_ptr<AlertController> create(std::optional<std::string> title,
                                                   std::optional<std::string> message,
                                                   AlertControllerStyle style);
    ~AlertController() override;

    const std::optional<std::string>& alertTitle() const { return title_; }
    const std::optional<std::string>& message() const { return message_; }
    AlertControllerStyle preferredStyle() const { return style_; }

    void addAction(std::shared_ptr<AlertAction> action);
    const std::vector<std::shared_ptr<AlertAction>>& actions() const { return actions_; }
    // The action Return chooses; by default the first default-style (not destructive) one of
    // an alert.
    AlertAction* preferredAction() const;
    void setPreferredAction(std::shared_ptr<AlertAction> action);
    // Alerts only.
    void addTextField(std::function<void(TextField&)> configure = {});
    const std::vector<std::shared_ptr<TextField>>& textFields() const { return textFields_; }

    // As a tap on the action's button does.
    void chooseAction(const AlertAction& action);
    // The action the keyboard highlight is on, or -1.
    int highlightedActionIndex() const { return highlighted_; }
    // The button that shows `action`, once the view is loaded.
    Button* buttonFor(const AlertAction& action) const;
    // The style in use while presented (alert, sheet from the bottom, or popover).
    bool isShownAsPopover() const;

    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewWillTransitionToSize(Size size) override;
    bool handleKey(const KeyEvent& event) override;

private:
    class ContentView;
    class Adaptation;
    void finish(AlertAction* action);
    AlertAction* cancelAction() const;
    void moveHighlight(int delta);
    void refreshHighlight();
    std::optional<std::string> title_, message_;
    AlertControllerStyle style_;
    std::vector<std::shared_ptr<AlertAction>> actions_;
    std::shared_ptr<AlertAction> preferred_;
    std::vector<std::shared_ptr<TextField>> textFields_;
    std::shared_ptr<ContentView> content_;
    std::shared_ptr<Adaptation> adaptation_;
    int highlighted_ = -1;
    bool finishing_ = false;
};

} // namespace tavlo::ui
