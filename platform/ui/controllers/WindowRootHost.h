#pragma once

#include "platform/ui/controllers/ViewController.h"

#include <functional>
#include <memory>

namespace tavlo::ui {

// Puts a root view controller into a window: its view fills the window, it appears and
// disappears with the window, learns the window's size and traits (phone-kind devices are
// compact up to 380 points wide), and receives the window's keys through the controller on
// top. Escape that no screen uses closes the top presentation.
class WindowRootHost {
public:
    explicit WindowRootHost(Window& window, UserInterfaceIdiom idiom = UserInterfaceIdiom::Desktop);
    ~WindowRootHost();
    WindowRootHost(const WindowRootHost&) = delete;
    WindowRootHost& operator=(const WindowRootHost&) = delete;

    void setRootViewController(std::shared_ptr<ViewController> controller);
    ViewController* rootViewController() const { return root_.get(); }
    // The root, or the last controller presented over it.
    ViewController* topViewController() const;

    UserInterfaceIdiom userInterfaceIdiom() const { return idiom_; }
    void setUserInterfaceIdiom(UserInterfaceIdiom idiom);
    const TraitCollection& traitCollection() const { return traits_; }

    // Asked before any screen: a focused text field takes its keys here. Answers whether it
    // used the key.
    std::function<bool(const KeyEvent&)> focusedKeyHandler;
    bool handleKey(const KeyEvent& event);
    // Places the root and its presentations for the window's size; runs in every layout pass
    // of the window.
    void windowDidLayout();
    // Expires when this host is destroyed. Work that outlives the window (a navigation resumed
    // after the application stopped) checks it before touching the host.
    std::weak_ptr<const void> lifetime() const { return alive_; }

private:
    Window& window_;
    UserInterfaceIdiom idiom_;
    std::shared_ptr<View> hostView_;
    std::shared_ptr<ViewController> root_;
    TraitCollection traits_;
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

} // namespace tavlo::ui
