#pragma once

#include "platform/ui/Window.h"
#include "platform/ui/controllers/NavigationItem.h"
#include "platform/ui/controllers/TabBarItem.h"
#include "platform/ui/controllers/TraitCollection.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavlo::ui {

class NavigationController;
class PresentationController;
class SplitViewController;
class TabBarController;

enum class ModalPresentationStyle {
    Automatic,
    FullScreen,
    PageSheet,
    FormSheet,
    OverFullScreen,
    Popover,
    // Only as an adaptive answer: keep the style that was asked for.
    None
};

// Where a view controller is in its appearance; the calls that move it between the states
// come in UIKit's order (will, then did).
enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };

// Whether a view controller left for good (popped, dismissed, removed) or only went out of sight.
enum class ViewControllerFinishing { No, Yes };

// Watches a view controller's lifecycle without subclassing it: the presenters tie view models
// to it this way. Every call is optional.
class ViewControllerLifecycleObserver {
public:
    virtual ~ViewControllerLifecycleObserver() = default;
    virtual void viewDidLoad(ViewController&) {}
    virtual void viewWillAppear(ViewController&) {}
    virtual void viewDidAppear(ViewController&) {}
    virtual void viewWillDisappear(ViewController&) {}
    virtual void viewDidDisappear(ViewController&) {}
    // After viewDidDisappear when the controller was popped, dismissed or removed.
    virtual void viewControllerFinished(ViewController&) {}
};

// Manages one screen's view: loads it on first use, tells it when it appears and disappears,
// holds child controllers and presents others modally. Main thread only; held by shared_ptr.
class ViewController : public std::enable_shared_from_this<ViewController> {
public:
    using Completion = std::function<void()>;

    ViewController();
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // The view, loaded (loadView, then viewDidLoad) on first access.
    View& view();
    const std::shared_ptr<View>& viewPtr();
    bool isViewLoaded() const { return view_ != nullptr; }
    // Creates the view; the default is a plain view with the system background. Overrides set
    // it with setView.
    virtual void loadView();
    void setView(std::shared_ptr<View> view);
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    virtual void viewWillTransitionToSize(Size /*size*/) {}
    virtual void traitCollectionDidChange(const TraitCollection& /*previous*/) {}

    const std::string& title() const { return title_; }
    // Also the navigation item's title.
    void setTitle(std::string title);
    NavigationItem& navigationItem() { return navigationItem_; }
    TabBarItem& tabBarItem();
    const std::vector<std::shared_ptr<BarButtonItem>>& toolbarItems() const
    {
        return toolbarItems_;
    }
    void setToolbarItems(std::vector<std::shared_ptr<BarButtonItem>> items);
    Size preferredContentSize() const { return preferredContentSize_; }
    void setPreferredContentSize(Size size) { preferredContentSize_ = size; }

    // Containment.
    const std::vector<std::shared_ptr<ViewController>>& children() const { return children_; }
    ViewController* parentViewController() const { return parent_; }
    void addChildViewController(std::shared_ptr<ViewController> child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* /*parent*/) {}
    virtual void didMoveToParentViewController(ViewController* /*parent*/) {}
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;
    SplitViewController* splitViewController() const;
    bool isMovingToParentViewController() const { return movingToParent_; }
    bool isMovingFromParentViewController() const { return movingFromParent_; }

    // Modal presentation. Presenting from a controller that already presents one places the
    // new one over the top of that chain.
    void presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                               Completion completion = {});
    // Dismisses what this controller presents, or, when it presents nothing, this controller
    // itself.
    void dismissViewController(bool animated, Completion completion = {});
    ViewController* presentingViewController() const;
    ViewController* presentedViewController() const { return presented_.get(); }
    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }
    ModalPresentationStyle modalPresentationStyle() const { return modalStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle style);
    // Made on first use; describes and places this controller while it is presented. Set the
    // popover anchor and the adaptive delegate on it before presenting.
    PresentationController& presentationController();
    PresentationController* popoverPresentationController();

    // Environment.
    const TraitCollection& traitCollection() const { return traits_; }
    InterfaceOrientation interfaceOrientation() const;
    // Called by the container (or the window's root host) with the environment it lays this
    // controller out in; passes it to children and presented controllers.
    void setTraitCollection(const TraitCollection& traits);
    void transitionToSize(Size size);
    // Accepted for the screens that set them; a desktop window has neither a status bar nor a
    // home indicator.
    virtual bool prefersStatusBarHidden() const { return false; }
    virtual bool prefersHomeIndicatorAutoHidden() const { return false; }
    void setNeedsStatusBarAppearanceUpdate() {}
    void setNeedsUpdateOfHomeIndicatorAutoHidden() {}

    // Appearance, driven by containers and presentation; forwarded to the children that are
    // on screen (childrenForAppearance).
    AppearanceState appearanceState() const { return appearance_; }
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    virtual std::vector<ViewController*> childrenForAppearance() const;

    // Keys reach the controller on top first; containers pass them to their visible child and
    // handle what it leaves (Escape goes back). Answers whether the key was used.
    virtual bool handleKey(const KeyEvent& event);
    // The child that shows now, for key routing; null for plain controllers.
    virtual ViewController* visibleChildForKeys() const { return nullptr; }

    void addLifecycleObserver(std::weak_ptr<ViewControllerLifecycleObserver> observer);
    // Keeps `object` alive as long as this controller (bindings that observe it).
    void keepAlive(std::shared_ptr<void> object) { kept_.push_back(std::move(object)); }

protected:
    // Containers place their children's views here.
    virtual void layoutChildViews() {}
    // Containers mark a child that is being pushed or popped, so that its lifecycle knows
    // whether it leaves for good.
    static void setMovingToParent(ViewController& child, bool moving);
    static void setMovingFromParent(ViewController& child, bool moving);
    // Tells the observers of `controller` and its children that it left for good without
    // passing through an appearance (a screen popped while hidden below the top).
    static void finishController(ViewController& controller) { controller.finish(); }

private:
    friend class PresentationController;
    friend class WindowRootHost;
    friend struct ControllerLayoutAccess;
    void loadViewIfNeeded();
    void notifyObservers(void (ViewControllerLifecycleObserver::*call)(ViewController&));
    void finish();
    ViewController& topOfPresentationChain();
    ViewController& presentationRoot();

    std::shared_ptr<View> view_;
    std::string title_;
    NavigationItem navigationItem_;
    std::unique_ptr<TabBarItem> tabBarItem_;
    std::vector<std::shared_ptr<BarButtonItem>> toolbarItems_;
    Size preferredContentSize_;
    std::vector<std::shared_ptr<ViewController>> children_;
    ViewController* parent_ = nullptr;
    bool movingToParent_ = false;
    bool movingFromParent_ = false;
    std::shared_ptr<ViewController> presented_;
    ViewController* presenting_ = nullptr;
    bool beingPresented_ = false;
    bool beingDismissed_ = false;
    ModalPresentationStyle modalStyle_ = ModalPresentationStyle::Automatic;
    std::shared_ptr<PresentationController> presentation_;
    TraitCollection traits_;
    Size lastSize_;
    AppearanceState appearance_ = AppearanceState::Disappeared;
    bool appearanceAnimated_ = false;
    std::vector<std::weak_ptr<ViewControllerLifecycleObserver>> observers_;
    std::vector<std::shared_ptr<void>> kept_;
};

} // namespace tavlo::ui
