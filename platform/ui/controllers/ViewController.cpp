/*
 * Runs the life of a screen: its view is loaded on first use, it joins a tree of parents and
 * children, it may present another screen, and it is told when it appears and disappears. Parents
 * own their children and presenters own what they present, while the links back are raw pointers
 * that have to be cleared by hand. Traits, appearance changes and the final notice travel from a
 * controller down to its children; key events follow the visible child. Containers steer this by
 * overriding childrenForAppearance, visibleChildForKeys and layoutChildViews.
 */
#include "platform/ui/controllers/ViewController.h"

#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/PresentationController.h"
#include "platform/ui/controllers/SplitViewController.h"
#include "platform/ui/controllers/TabBarController.h"

#include <algorithm>

namespace tavlo::ui {

namespace {

// The default root view of a controller: reports its layout passes to the controller so that
// containers can place their children's views.
class ControllerView : public View {
public:
    explicit ControllerView(ViewController* owner) : owner_(owner) {}
    void detach() { owner_ = nullptr; }
    void layoutSubviews() override;

private:
    // Not owned; null once the controller has died or taken another view.
    ViewController* owner_;
};

} // namespace

// Lets the private layout hook reach the controller without making it public.
struct ControllerLayoutAccess {
    static void layout(ViewController& controller);
};

namespace {
void ControllerView::layoutSubviews()
{
    View::layoutSubviews();
    if (owner_)
        ControllerLayoutAccess::layout(*owner_);
}
} // namespace

ViewController::ViewController()
{
    navigationItem_.onChange = nullptr;
}

ViewController::~ViewController()
{
    // The view is shared and can outlive this controller, and a later layout pass would then call
    // into a destroyed object.
    if (auto* own = dynamic_cast<ControllerView*>(view_.get()))
        own->detach();
    // Others may still hold the children, so their pointers back are cleared.
    for (auto& child : children_)
        child->parent_ = nullptr;
    // What this controller presents may outlive it (an animation in or out still holds it):
    // neither it nor its presentation may reach back to this controller then.
    if (presented_) {
        presented_->presenting_ = nullptr;
        if (presented_->presentation_)
            presented_->presentation_->presenterDestroyed(*this);
    }
}

View& ViewController::view()
{
    loadViewIfNeeded();
    return *view_;
}

const std::shared_ptr<View>& ViewController::viewPtr()
{
    loadViewIfNeeded();
    return view_;
}

// An override of loadView must hand its view to setView and not ask for view(), which would come
// back here with view_ still null and recurse without end. viewDidLoad runs once view_ is set, so
// it may use view() freely.
void ViewController::loadViewIfNeeded()
{
    if (view_)
        return;
    loadView();
    if (!view_)
        setView(std::make_shared<ControllerView>(this));
    viewDidLoad();
    notifyObservers(&ViewControllerLifecycleObserver::viewDidLoad);
}

void ViewController::loadView()
{
    auto view = std::make_shared<ControllerView>(this);
    view->setBackgroundColor(Color::systemBackground());
    setView(std::move(view));
}

// A root view of another class doesn't report its layout passes through ControllerView, so the
// layout hooks aren't called from there.
void ViewController::setView(std::shared_ptr<View> view)
{
    if (auto* own = dynamic_cast<ControllerView*>(view_.get()))
        own->detach();
    view_ = std::move(view);
}

void ControllerLayoutAccess::layout(ViewController& controller)
{
    controller.viewWillLayoutSubviews();
    controller.layoutChildViews();
    controller.viewDidLayoutSubviews();
}

void ViewController::setTitle(std::string title)
{
    title_ = title;
    navigationItem_.setTitle(std::move(title));
    // A title the tab already has stays, including one from an earlier setTitle; the navigation
    // item takes the new title each time.
    if (tabBarItem_ && tabBarItem_->title.empty())
        tabBarItem_->title = title_;
}

TabBarItem& ViewController::tabBarItem()
{
    if (!tabBarItem_) {
        tabBarItem_ = std::make_unique<TabBarItem>();
        tabBarItem_->title = title_;
    }
    return *tabBarItem_;
}

void ViewController::setToolbarItems(std::vector<std::shared_ptr<BarButtonItem>> items)
{
    toolbarItems_ = std::move(items);
    if (auto* navigation = navigationController())
        navigation->toolbarItemsChanged(*this);
}

// The child leaves its former parent before it joins this one, so it is never in two lists. The
// caller follows up with didMoveToParentViewController, as TabBarController does; removal is the
// other way round, with the caller announcing the move and removeFromParentViewController
// reporting its end.
void ViewController::addChildViewController(std::shared_ptr<ViewController> child)
{
    if (!child || child->parent_ == this)
        return;
    child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    child->parent_ = this;
    children_.push_back(child);
    child->setTraitCollection(traits_);
}

void ViewController::removeFromParentViewController()
{
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    // The parent's list may hold the last reference; this one keeps the controller alive through
    // the callback below.
    auto self = shared_from_this();
    siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
    parent_ = nullptr;
    didMoveToParentViewController(nullptr);
}

// The search starts at the parent, so a container doesn't find itself, and the nearest match wins.
template <typename T> static T* FindAncestor(const ViewController* start)
{
    for (auto* c = start->parentViewController(); c; c = c->parentViewController())
        if (auto* found = dynamic_cast<T*>(c))
            return found;
    return nullptr;
}

NavigationController* ViewController::navigationController() const
{
    return FindAncestor<NavigationController>(this);
}

TabBarController* ViewController::tabBarController() const
{
    return FindAncestor<TabBarController>(this);
}

SplitViewController* ViewController::splitViewController() const
{
    return FindAncestor<SplitViewController>(this);
}

void ViewController::setMovingToParent(ViewController& child, bool moving)
{
    child.movingToParent_ = moving;
}

void ViewController::setMovingFromParent(ViewController& child, bool moving)
{
    child.movingFromParent_ = moving;
}

void ViewController::setModalPresentationStyle(ModalPresentationStyle style)
{
    modalStyle_ = style;
}

PresentationController& ViewController::presentationController()
{
    // Made on first use and then kept, so presenting and dismissing work with the same object.
    if (!presentation_)
        presentation_ = std::make_shared<PresentationController>(*this);
    return *presentation_;
}

PresentationController* ViewController::popoverPresentationController()
{
    return modalStyle_ == ModalPresentationStyle::Popover ? &presentationController() : nullptr;
}

// A child inside a presented container has no presenter of its own and finds the container's.
ViewController* ViewController::presentingViewController() const
{
    for (auto* c = this; c; c = c->parent_)
        if (c->presenting_)
            return c->presenting_;
    return nullptr;
}

// presentViewController refuses a controller that has a parent, so presentation links are looked
// for at the top of the parent chain.
ViewController& ViewController::presentationRoot()
{
    auto* c = this;
    while (c->parent_)
        c = c->parent_;
    return *c;
}

ViewController& ViewController::topOfPresentationChain()
{
    auto* c = &presentationRoot();
    while (c->presented_)
        c = c->presented_.get();
    return *c;
}

// The new screen goes on top of the whole chain, whichever controller is asked: if A already shows
// B, asking A to present C makes B the presenter. A null controller, or one that is already
// presented or has a parent, is ignored and completion isn't called.
void ViewController::presentViewController(std::shared_ptr<ViewController> controller,
                                           bool animated, Completion completion)
{
    if (!controller || controller->presenting_ || controller->parent_)
        return;
    auto& presenter = topOfPresentationChain();
    presenter.presented_ = controller;
    controller->presenting_ = &presenter;
    controller->setTraitCollection(presenter.traits_);
    controller->presentationController().present(presenter, animated, std::move(completion));
}

// Looks first for a screen this controller presents, then for one its root presents, and last
// takes the root itself if it is presented. So a child of a presented container with nothing above
// it closes that container. With nothing to dismiss, completion runs at once.
void ViewController::dismissViewController(bool animated, Completion completion)
{
    auto& root = presentationRoot();
    std::shared_ptr<ViewController> victim;
    if (presented_)
        victim = presented_;
    else if (root.presented_)
        victim = root.presented_;
    else if (root.presenting_)
        victim = root.shared_from_this();
    if (!victim) {
        if (completion)
            completion();
        return;
    }
    // Everything the victim presents goes first, at once.
    if (victim->presented_)
        victim->presented_->presentationController().dismiss(false, {});
    victim->presentationController().dismiss(animated, std::move(completion));
}

InterfaceOrientation ViewController::interfaceOrientation() const
{
    // Before the view is loaded, the last size given to transitionToSize decides.
    return OrientationForSize(view_ ? view_->bounds().size : lastSize_);
}

void ViewController::setTraitCollection(const TraitCollection& traits)
{
    if (traits != traits_) {
        const TraitCollection previous = traits_;
        traits_ = traits;
        traitCollectionDidChange(previous);
    }
    // Children are visited even when the traits here didn't change, which brings a differing
    // descendant into line. The copy keeps the loop valid and the children alive if a callback
    // changes the list.
    auto children = children_;
    for (auto& child : children)
        child->setTraitCollection(traits);
    if (presented_)
        presented_->setTraitCollection(traits);
}

void ViewController::transitionToSize(Size size)
{
    if (size == lastSize_)
        return;
    // An empty last size means none has been given yet. The first, say 360 by 750, is only stored;
    // a later 750 by 360 is announced, and the same size again does nothing.
    const bool first = lastSize_ == Size{};
    lastSize_ = size;
    if (!first)
        viewWillTransitionToSize(size);
}

void ViewController::notifyObservers(void (ViewControllerLifecycleObserver::*call)(ViewController&))
{
    // An observer may add another during its call, so the loop runs over a copy. lock() keeps each
    // observer alive for its call, and expired ones are skipped.
    auto observers = observers_;
    for (auto& weak : observers)
        if (auto observer = weak.lock())
            ((*observer).*call)(*this);
}

void ViewController::addLifecycleObserver(std::weak_ptr<ViewControllerLifecycleObserver> observer)
{
    observers_.push_back(std::move(observer));
}

// By default the children all follow the parent's appearance; a container that shows one at a time
// returns just that one.
std::vector<ViewController*> ViewController::childrenForAppearance() const
{
    std::vector<ViewController*> list;
    for (auto& child : children_)
        list.push_back(child.get());
    return list;
}

// First half of a transition, to be followed by endAppearanceTransition. Repeating the current
// direction does nothing, but a transition under way may turn round: Appearing can go to
// Disappearing without reaching Appeared. The state changes before the callbacks, so they see the
// new one, and the parent hears before its children.
void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    if (appearing) {
        if (appearance_ == AppearanceState::Appeared || appearance_ == AppearanceState::Appearing)
            return;
        // The view must exist by the time viewWillAppear runs.
        loadViewIfNeeded();
        appearance_ = AppearanceState::Appearing;
        appearanceAnimated_ = animated;
        viewWillAppear(animated);
        notifyObservers(&ViewControllerLifecycleObserver::viewWillAppear);
    } else {
        if (appearance_ == AppearanceState::Disappeared ||
            appearance_ == AppearanceState::Disappearing)
            return;
        appearance_ = AppearanceState::Disappearing;
        appearanceAnimated_ = animated;
        viewWillDisappear(animated);
        notifyObservers(&ViewControllerLifecycleObserver::viewWillDisappear);
    }
    for (auto* child : childrenForAppearance())
        child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition()
{
    const bool animated = appearanceAnimated_;
    if (appearance_ == AppearanceState::Appearing) {
        appearance_ = AppearanceState::Appeared;
        viewDidAppear(animated);
        notifyObservers(&ViewControllerLifecycleObserver::viewDidAppear);
    } else if (appearance_ == AppearanceState::Disappearing) {
        appearance_ = AppearanceState::Disappeared;
        viewDidDisappear(animated);
        notifyObservers(&ViewControllerLifecycleObserver::viewDidDisappear);
    } else {
        // Without a transition under way there is nothing to end, so an extra call sends no
        // callbacks.
        return;
    }
    // Children that are still on their way (a container ended first) end with the parent.
    std::vector<ViewController*> pending;
    for (auto& child : children_)
        if (child->appearance_ == AppearanceState::Appearing ||
            child->appearance_ == AppearanceState::Disappearing)
            pending.push_back(child.get());
    for (auto* child : pending)
        child->endAppearanceTransition();
    // Disappearing alone isn't the end: a tab that is switched away comes back. The final notice
    // goes out when the controller is also leaving its parent or being dismissed.
    if (appearance_ == AppearanceState::Disappeared && (movingFromParent_ || beingDismissed_))
        finish();
}

// Tells this controller's observers first, then does the same down the whole tree of children.
void ViewController::finish()
{
    notifyObservers(&ViewControllerLifecycleObserver::viewControllerFinished);
    auto children = children_;
    for (auto& child : children)
        child->finish();
}

// Each container passes the key to its visible child, so the innermost one decides. A controller
// without such a child reports the key as not handled unless it overrides this.
bool ViewController::handleKey(const KeyEvent& event)
{
    if (auto* child = visibleChildForKeys())
        return child->handleKey(event);
    return false;
}

} // namespace tavlo::ui
