/*
 * Keeps a stack of view controllers and shows the last one between a navigation bar and a toolbar.
 * Push, pop and setViewControllers each work out a new stack and hand it to transition, which
 * compares it with the old one, sends the parent and appearance calls, and swaps the views with or
 * without a slide. The bars follow the top controller through updateBars. Stack changes made
 * before the view is loaded only alter the stack; viewDidLoad then puts the top view in place.
 */
#include "platform/ui/controllers/NavigationController.h"

#include <algorithm>

namespace tavlo::ui {

NavigationController::NavigationController()
{
    bar_ = std::make_shared<NavigationBar>();
    toolbar_ = std::make_shared<Toolbar>();
    content_ = std::make_shared<View>();
    content_->setClipsToBounds(true);
    bar_->onBack = [this] { popViewController(true); };
}

NavigationController::NavigationController(std::shared_ptr<ViewController> root)
    : NavigationController()
{
    if (root)
        setViewControllers({std::move(root)}, false);
}

NavigationBar& NavigationController::navigationBar()
{
    return *bar_;
}

Toolbar& NavigationController::toolbar()
{
    return *toolbar_;
}

void NavigationController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The bar is added last and so lies above the content and the toolbar.
    view().addSubview(content_);
    view().addSubview(toolbar_);
    view().addSubview(bar_);
    toolbar_->setHidden(toolbarHidden_);
    bar_->setHidden(barHidden_);
    if (auto* top = topViewController())
        content_->addSubview(top->viewPtr());
    updateBars();
}

ViewController* NavigationController::visibleViewController() const
{
    auto* top = topViewController();
    if (top && top->presentedViewController())
        return top->presentedViewController();
    return top;
}

// Only the top controller is reported, so covered screens get no appearance calls through this
// list.
std::vector<ViewController*> NavigationController::childrenForAppearance() const
{
    if (auto* top = topViewController())
        return {top};
    return {};
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller,
                                              bool animated)
{
    // A controller can be in the stack once, so pushing one that is already there does nothing, as
    // does pushing null.
    if (!controller || std::find(stack_.begin(), stack_.end(), controller) != stack_.end())
        return;
    // The change is made on a copy, because transition needs the old stack_ intact to find out
    // what was added and removed.
    auto stack = stack_;
    stack.push_back(std::move(controller));
    transition(std::move(stack), animated, Direction::Forward);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated)
{
    // The root cannot be popped; a stack of one or none answers null.
    if (stack_.size() <= 1)
        return nullptr;
    auto popped = stack_.back();
    auto stack = stack_;
    stack.pop_back();
    transition(std::move(stack), animated, Direction::Back);
    return popped;
}

std::vector<std::shared_ptr<ViewController>>
NavigationController::popToRootViewController(bool animated)
{
    if (stack_.empty())
        return {};
    return popToViewController(stack_.front().get(), animated);
}

std::vector<std::shared_ptr<ViewController>>
NavigationController::popToViewController(const ViewController* target, bool animated)
{
    auto found =
        std::find_if(stack_.begin(), stack_.end(), [target](auto& c) { return c.get() == target; });
    // A target that is missing or already on top leaves nothing to pop. Otherwise, with A, B, C, D
    // and target B, the result is C, D in stack order and A, B remain.
    if (found == stack_.end() || found + 1 == stack_.end())
        return {};
    std::vector<std::shared_ptr<ViewController>> popped(found + 1, stack_.end());
    transition({stack_.begin(), found + 1}, animated, Direction::Back);
    return popped;
}

// Empties the stack without a slide or delegate calls and gives the controllers to the caller. The
// top one still goes through its disappearance while it has its parent, with its view removed
// between the begin and end calls.
std::vector<std::shared_ptr<ViewController>> NavigationController::takeViewControllers()
{
    auto taken = std::move(stack_);
    stack_.clear();
    if (!taken.empty()) {
        auto& top = *taken.back();
        const bool onScreen = appearanceState() == AppearanceState::Appeared;
        if (onScreen)
            top.beginAppearanceTransition(false, false);
        if (top.isViewLoaded())
            top.view().removeFromSuperview();
        if (onScreen)
            top.endAppearanceTransition();
    }
    for (auto& c : taken) {
        c->willMoveToParentViewController(nullptr);
        c->removeFromParentViewController();
    }
    if (isViewLoaded())
        updateBars();
    return taken;
}

void NavigationController::setViewControllers(
    std::vector<std::shared_ptr<ViewController>> controllers, bool animated)
{
    // Moves back only when the new top is already in the stack: from A, B, C, setting A, B slides
    // back, while A, D slides forward. The empty test has to come first, since back() needs an
    // element.
    const bool forward =
        controllers.empty() || stack_.empty() ||
        std::find(stack_.begin(), stack_.end(), controllers.back()) == stack_.end();
    transition(std::move(controllers), animated, forward ? Direction::Forward : Direction::Back);
}

void NavigationController::transition(std::vector<std::shared_ptr<ViewController>> stack,
                                      bool animated, Direction direction)
{
    auto oldTop = stack_.empty() ? nullptr : stack_.back();
    std::vector<std::shared_ptr<ViewController>> removed, added;
    for (auto& c : stack_)
        if (std::find(stack.begin(), stack.end(), c) == stack.end())
            removed.push_back(c);
    for (auto& c : stack)
        if (std::find(stack_.begin(), stack_.end(), c) == stack_.end())
            added.push_back(c);
    for (auto& c : added) {
        addChildViewController(c);
        setMovingToParent(*c, true);
    }
    for (auto& c : removed) {
        c->willMoveToParentViewController(nullptr);
        setMovingFromParent(*c, true);
    }
    // From here topViewController() is the new one, so the delegate and updateBars see the
    // finished stack even though the slide has yet to run.
    stack_ = std::move(stack);
    auto newTop = stack_.empty() ? nullptr : stack_.back();
    if (auto d = delegate.lock(); d && newTop)
        d->willShowViewController(*this, *newTop, animated);

    const bool onScreen = isViewLoaded() && (appearanceState() == AppearanceState::Appeared ||
                                             appearanceState() == AppearanceState::Appearing);
    const bool topChanges = oldTop != newTop;
    // Each begin call here is matched by an end call in done, which uses the same captured
    // onScreen and topChanges so that the pairs agree even if the state changes during the slide.
    if (topChanges && onScreen) {
        if (oldTop)
            oldTop->beginAppearanceTransition(false, animated);
        if (newTop)
            newTop->beginAppearanceTransition(true, animated);
    }
    if (isViewLoaded()) {
        updateBars();
        if (topChanges && newTop) {
            auto& v = newTop->view();
            // Going forward the new view lies on top and covers the old; going back it lies
            // underneath and is uncovered as the old one leaves.
            if (direction == Direction::Forward || !oldTop)
                content_->addSubview(newTop->viewPtr());
            else
                content_->insertSubviewBelow(newTop->viewPtr(),
                                             oldTop->isViewLoaded() ? &oldTop->view() : nullptr);
            v.setFrame(content_->bounds());
        }
    }

    // While this count is above zero, layoutChildViews leaves the top view's frame alone;
    // otherwise a layout pass would cut the slide short.
    ++transitions_;
    // Completes the swap, at once or after the slide. The shared pointers captured by value keep
    // popped controllers and their views alive until then, even if the caller drops them.
    auto done = [this, oldTop, newTop, removed, added, onScreen, topChanges, animated](bool) {
        --transitions_;
        // Another stack change during the slide may have brought the old top back, and then its
        // view must stay.
        if (topChanges && oldTop && oldTop->isViewLoaded() && topViewController() != oldTop.get())
            oldTop->view().removeFromSuperview();
        if (topChanges && onScreen) {
            if (oldTop)
                oldTop->endAppearanceTransition();
            if (newTop)
                newTop->endAppearanceTransition();
        }
        for (auto& c : removed) {
            // The screen that was on top finished through its disappearance already.
            if (!(onScreen && c == oldTop))
                finishController(*c);
            c->removeFromParentViewController();
            setMovingFromParent(*c, false);
        }
        for (auto& c : added) {
            c->didMoveToParentViewController(this);
            setMovingToParent(*c, false);
        }
        if (auto d = delegate.lock(); d && newTop)
            d->didShowViewController(*this, *newTop, animated);
    };

    // A slide needs two different views on screen. In every other case done runs before this
    // method returns, so the delegate has already heard didShow by then.
    if (!(animated && onScreen && topChanges && oldTop && newTop)) {
        done(true);
        return;
    }
    const double width = content_->bounds().size.width;
    auto& incoming = newTop->view();
    auto& outgoing = oldTop->view();
    const Rect rest = content_->bounds();
    const bool forward = direction == Direction::Forward;
    // Sets the starting places without animating them. With width 390, a push starts the new view
    // at 390 and moves the old one to -130; a pop starts the new view at -130 and sends the old
    // one to 390.
    View::performWithoutAnimation([&] {
        incoming.setFrame(rest.offsetBy(forward ? width : -width / 3, 0));
        outgoing.setFrame(rest);
    });
    View::animate(
        kTransitionDuration, 0, AnimationOptions::CurveEaseOut,
        [&incoming, &outgoing, rest, width, forward] {
            incoming.setFrame(rest);
            outgoing.setFrame(rest.offsetBy(forward ? -width / 3 : width, 0));
        },
        done);
}

// The back button leads to the item just below the top, and is absent with fewer than two
// controllers.
void NavigationController::updateBars()
{
    auto* top = topViewController();
    NavigationItem* back =
        stack_.size() > 1 ? &stack_[stack_.size() - 2]->navigationItem() : nullptr;
    bar_->setItems(top ? &top->navigationItem() : nullptr, back);
    // Callbacks are cleared along the whole stack before the top gets its own, so a covered
    // screen's changes do not refresh the bar.
    for (auto& c : stack_)
        c->navigationItem().onChange = nullptr;
    if (top) {
        top->navigationItem().onChange = [this] {
            bar_->refresh();
            // A changed item may turn the large title on or off, which alters the bar's height and
            // so the content frame.
            if (isViewLoaded())
                view().setNeedsLayout();
        };
        toolbar_->setItems(top->toolbarItems());
    }
    if (isViewLoaded())
        view().setNeedsLayout();
}

// A covered controller's change is ignored here; updateBars reads its items when it becomes the
// top.
void NavigationController::toolbarItemsChanged(ViewController& controller)
{
    if (&controller == topViewController())
        toolbar_->setItems(controller.toolbarItems());
}

// The second argument is not used, so the bar changes at once. The new layout is needed because
// contentFrame depends on the flag.
void NavigationController::setNavigationBarHidden(bool hidden, bool)
{
    barHidden_ = hidden;
    bar_->setHidden(hidden);
    if (isViewLoaded())
        view().setNeedsLayout();
}

void NavigationController::setToolbarHidden(bool hidden, bool)
{
    toolbarHidden_ = hidden;
    toolbar_->setHidden(hidden);
    if (isViewLoaded())
        view().setNeedsLayout();
}

// A hidden bar gives up its safe area too, so content reaches the edge. With height 844, safe top
// 47, a 44-point bar and no toolbar, content starts at 91 and is 753 high. A view too short for
// both bars gets height zero.
Rect NavigationController::contentFrame()
{
    const Rect b = view().bounds();
    const EdgeInsets safe = view().safeAreaInsets();
    const double top = barHidden_ ? 0 : safe.top + bar_->preferredHeight();
    const double bottom = toolbarHidden_ ? 0 : safe.bottom + Toolbar::kHeight;
    return {0, top, b.size.width, std::max(0.0, b.size.height - top - bottom)};
}

void NavigationController::layoutChildViews()
{
    const Rect b = view().bounds();
    const EdgeInsets safe = view().safeAreaInsets();
    bar_->setFrame({0, 0, b.size.width, safe.top + bar_->preferredHeight()});
    const Rect content = contentFrame();
    toolbar_->setFrame({0, content.maxY(), b.size.width, Toolbar::kHeight + safe.bottom});
    content_->setFrame(content);
    // Skipped during a slide, whose frames would be overwritten; the size is passed on after the
    // frame is set.
    if (transitions_ == 0)
        if (auto* top = topViewController()) {
            top->view().setFrame(content_->bounds());
            top->transitionToSize(content.size);
        }
}

// The base class gets the key first. At the root, or while a transition runs, a back key answers
// false so that the caller can still use it.
bool NavigationController::handleKey(const KeyEvent& event)
{
    if (ViewController::handleKey(event))
        return true;
    if (!event.pressed)
        return false;
    const bool back =
        event.key == "Escape" || event.key == "BrowserBack" || (event.alt && event.key == "Left");
    if (back && stack_.size() > 1 && !isTransitioning()) {
        popViewController(true);
        return true;
    }
    return false;
}

} // namespace tavlo::ui
