#pragma once

#include "platform/ui/controllers/NavigationBar.h"
#include "platform/ui/controllers/Toolbar.h"
#include "platform/ui/controllers/ViewController.h"

namespace tavlo::ui {

class NavigationController;

class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShowViewController(NavigationController&, ViewController&, bool /*animated*/)
    {}
    virtual void didShowViewController(NavigationController&, ViewController&, bool /*animated*/) {}
};

// A stack of screens under a navigation bar: pushing slides the new screen in from the
// right, popping slides it out again. Back comes from the bar's back button, Escape,
// Alt+Left or the mouse's back button.
class NavigationController : public ViewController {
public:
    static constexpr double kTransitionDuration = 0.35;

    NavigationController();
    explicit NavigationController(std::shared_ptr<ViewController> root);

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                            bool animated);
    ViewController* topViewController() const
    {
        return stack_.empty() ? nullptr : stack_.back().get();
    }
    // The top screen, or what it presents.
    ViewController* visibleViewController() const;
    void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
    // Answers the screen taken off, or null when only the root is left.
    std::shared_ptr<ViewController> popViewController(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToViewController(const ViewController* target,
                                                                     bool animated);
    bool isTransitioning() const { return transitions_ > 0; }
    // Hands the whole stack over to another container (a split view collapsing or
    // expanding): the screens disappear but do not count as finished.
    std::vector<std::shared_ptr<ViewController>> takeViewControllers();

    NavigationBar& navigationBar();
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated);
    Toolbar& toolbar();
    bool isToolbarHidden() const { return toolbarHidden_; }
    void setToolbarHidden(bool hidden, bool animated);
    std::weak_ptr<NavigationControllerDelegate> delegate;

    // The top screen's toolbar items changed.
    void toolbarItemsChanged(ViewController& controller);

    void viewDidLoad() override;
    std::vector<ViewController*> childrenForAppearance() const override;
    ViewController* visibleChildForKeys() const override { return topViewController(); }
    bool handleKey(const KeyEvent& event) override;

protected:
    void layoutChildViews() override;

private:
    enum class Direction { Forward, Back };
    void transition(std::vector<std::shared_ptr<ViewController>> stack, bool animated,
                    Direction direction);
    void updateBars();
    Rect contentFrame();

    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<NavigationBar> bar_;
    std::shared_ptr<Toolbar> toolbar_;
    std::shared_ptr<View> content_;
    bool barHidden_ = false;
    bool toolbarHidden_ = true;
    int transitions_ = 0;
};

} // namespace tavlo::ui
