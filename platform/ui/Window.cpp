/*
 * Routes a screen's input to its views. A touch is hit-tested once, when it begins; the view and
 * recognisers found then stay with its id until it ends or is cancelled, and recognisers see each
 * step before the view, so they can take the touch away from it. Keys and text go to the first
 * responder, then to window-wide handlers. Focus, the last touched view and the floating views are
 * held weakly, so the getters check that a view is still alive and in place before handing out a
 * raw pointer.
 */
#include "platform/ui/Window.h"

#include "platform/ui/Control.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/text/KeyboardNotifications.h"

#include <algorithm>
#include <cmath>

namespace tavlo::ui {

using State = GestureRecognizerState;

Window::Window(Rect frame) : View(frame)
{}

Window::~Window() = default;

void Window::addFloatingView(const std::shared_ptr<View>& view)
{
    // Dead entries are dropped only here; floatingViews skips them without erasing. Adding the
    // same view twice lists it twice.
    std::erase_if(floating_, [](const std::weak_ptr<View>& kept) { return kept.expired(); });
    floating_.push_back(view);
}

std::vector<View*> Window::floatingViews() const
{
    std::vector<View*> views;
    for (const auto& kept : floating_)
        if (auto view = kept.lock(); view && view->superview() == this)
            views.push_back(view.get());
    return views;
}

View* Window::lastTouchedView() const
{
    auto view = lastTouched_.lock();
    return view && view->isDescendantOf(this) ? view.get() : nullptr;
}

void Window::sendTouch(std::int64_t id, TouchPhase phase, Point location, double timestamp)
{
    if (phase == TouchPhase::Began) {
        // A second Began for an id still being tracked is ignored, so the running touch keeps its
        // view and recognisers.
        if (touches_.count(id))
            return;
        Tracked t;
        t.touch = std::make_unique<Touch>();
        t.touch->identifier = id;
        t.touch->windowLocation = t.touch->previousWindowLocation = location;
        t.touch->timestamp = timestamp;
        // A tap counts on when it begins under 0.35 after the last touch ended and less than 20
        // away. A touch ending at 1.0, then one beginning at 1.2 and offset by (3, 4), is 0.2
        // later and 5 away, so the count goes from 1 to 2; otherwise it restarts at 1.
        const Point d = location - lastTapLocation_;
        tapCount_ =
            (timestamp - lastTapTime_ < 0.35 && std::hypot(d.x, d.y) < 20) ? tapCount_ + 1 : 1;
        t.touch->tapCount = tapCount_;
        View* hit = hitTest(location);
        // Cleared first, so a touch that hits nothing leaves no last touched view.
        lastTouched_.reset();
        if (hit) {
            lastTouched_ = hit->weak_from_this();
            t.view = hit->weak_from_this();
            t.touch->view = hit;
            // Collects recognisers from the hit view outwards, innermost first. The list is fixed
            // for the life of the touch: a recogniser enabled or added later does not join it.
            for (View* v = hit; v; v = v->superview())
                for (auto& r : v->gestureRecognizers())
                    if (r->isEnabled())
                        t.recognizers.push_back(r);
        }
        auto& tracked = touches_[id] = std::move(t);
        for (auto& r : tracked.recognizers) {
            // A recogniser that failed or ended after its last touch starts over.
            if (r->isFinished() && r->numberOfTouches() == 0)
                r->reset();
            if (!r->isFinished())
                r->touchesBegan({tracked.touch.get()});
        }
        deliverToView(tracked, phase);
        return;
    }
    // Moves and ends for an id that never began, or is already over, are dropped.
    auto it = touches_.find(id);
    if (it == touches_.end())
        return;
    Tracked& t = it->second;
    t.touch->previousWindowLocation = t.touch->windowLocation;
    t.touch->windowLocation = location;
    t.touch->timestamp = timestamp;
    t.touch->phase = phase;
    std::vector<Touch*> list{t.touch.get()};
    for (auto& r : t.recognizers) {
        // A finished recogniser sits out further moves but is still told when the touch ends or is
        // cancelled.
        if (r->isFinished() && phase == TouchPhase::Moved)
            continue;
        switch (phase) {
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            r->touchesMoved(list);
            break;
        case TouchPhase::Ended:
            r->touchesEnded(list);
            break;
        case TouchPhase::Cancelled:
            r->touchesCancelled(list);
            break;
        default:
            break;
        }
    }
    // Comes after the recognisers, because deliverToView reads the states they have just reached.
    deliverToView(t, phase);
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        // Only a touch that ended can start a multiple tap; a cancelled one leaves the previous
        // place and time standing.
        if (phase == TouchPhase::Ended) {
            lastTapLocation_ = location;
            lastTapTime_ = timestamp;
        }
        // The list is moved out before the erase, which destroys t. The erase must precede the
        // reset, or this touch would itself count as still holding its recognisers.
        auto recognizers = std::move(t.recognizers);
        touches_.erase(it);
        resetFinishedRecognizers(recognizers);
    }
}

// Passes a touch step to its view unless a recogniser has claimed the touch. Once claimed, the
// touch stays cancelled for the view, which hears nothing more of it.
void Window::deliverToView(Tracked& t, TouchPhase phase)
{
    auto view = t.view.lock();
    if (!view || t.cancelled)
        return;
    std::vector<Touch*> list{t.touch.get()};
    const bool claimed = std::any_of(t.recognizers.begin(), t.recognizers.end(), [](auto& r) {
        return r->cancelsTouchesInView() &&
               (r->state() == State::Began || r->state() == State::Changed ||
                r->state() == State::Ended);
    });
    if (claimed) {
        t.cancelled = true;
        // A touch claimed as it began was never shown to the view, so there is nothing to cancel
        // there.
        if (phase != TouchPhase::Began)
            view->touchesCancelled(list);
        return;
    }
    switch (phase) {
    case TouchPhase::Began:
        view->touchesBegan(list);
        break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        view->touchesMoved(list);
        break;
    case TouchPhase::Ended:
        view->touchesEnded(list);
        break;
    case TouchPhase::Cancelled:
        view->touchesCancelled(list);
        break;
    }
}

void Window::resetFinishedRecognizers(const std::vector<std::shared_ptr<GestureRecognizer>>& list)
{
    for (auto& r : list) {
        // With two fingers on one recogniser, lifting the first leaves it finished; it is reset
        // only when the second is gone too.
        const bool stillTouched = std::any_of(touches_.begin(), touches_.end(), [&](auto& entry) {
            auto& rs = entry.second.recognizers;
            return std::find(rs.begin(), rs.end(), r) != rs.end();
        });
        if (!stillTouched && r->isFinished())
            r->reset();
    }
}

bool Window::sendScroll(Point location, double dx, double dy)
{
    // Offers the step to the view under the pointer and then to each ancestor, stopping at the
    // first that accepts it.
    for (View* v = hitTest(location); v; v = v->superview())
        if (v->scrollWheel(dx, dy))
            return true;
    return false;
}

void Window::sendKey(const KeyEvent& event)
{
    // Only the press is taken for focus. The release of Tab, and Tab with Control or Alt, go on
    // like any other key.
    if (event.pressed && event.key == "Tab" && !event.control && !event.alt) {
        moveFocus(event.shift ? FocusDirection::Previous : FocusDirection::Next);
        return;
    }
    // The cast gives null both for no focus and for a view that is not a Responder; either way the
    // key falls through to the commands.
    if (auto* responder = dynamic_cast<Responder*>(firstResponder()))
        if (responder->keyDown(event))
            return;
    // Runs over a copy, so an action may add or remove key commands, even its own, while it is
    // running. The first match in order of adding wins.
    if (event.pressed)
        for (const auto& command : std::vector(keyCommands_))
            if (command.key.key == event.key && command.key.control == event.control &&
                command.key.shift == event.shift && command.key.alt == event.alt) {
                command.action();
                return;
            }
    if (onKey)
        onKey(event);
}

int Window::addKeyCommand(KeyEvent key, std::function<void()> action)
{
    const int token = nextKeyCommand_++;
    keyCommands_.push_back({token, std::move(key), std::move(action)});
    return token;
}

void Window::removeKeyCommand(int token)
{
    std::erase_if(keyCommands_, [token](const auto& c) { return c.token == token; });
}

void Window::sendText(const std::string& text)
{
    // Text goes to one place only: onText hears it just when the focused view takes no text input.
    if (auto* responder = dynamic_cast<Responder*>(firstResponder());
        responder && responder->acceptsTextInput()) {
        responder->insertText(text);
        return;
    }
    if (onText)
        onText(text);
}

void Window::sendMarkedText(const std::string& text, int cursor)
{
    if (auto* responder = dynamic_cast<Responder*>(firstResponder());
        responder && responder->acceptsTextInput())
        responder->setMarkedText(text, cursor);
}

View* Window::firstResponder() const
{
    auto view = firstResponder_.lock();
    // A responder that left this window no longer has focus.
    if (view && view->root() != this)
        return nullptr;
    return view.get();
}

namespace {

bool TakesTextInput(View* view)
{
    auto* responder = dynamic_cast<Responder*>(view);
    return responder && responder->acceptsTextInput();
}

bool CanFocus(View* view)
{
    auto* responder = dynamic_cast<Responder*>(view);
    if (!responder || !responder->canBecomeFirstResponder())
        return false;
    if (auto* control = dynamic_cast<Control*>(view); control && !control->isEnabled())
        return false;
    // One hidden, fully transparent or non-interactive ancestor is enough to rule the view out.
    for (View* v = view; v; v = v->superview())
        if (v->isHidden() || !v->isUserInteractionEnabled() || v->alpha() <= 0)
            return false;
    return true;
}

// Walks depth first, a parent before its subviews, which gives the Tab order. A hidden view ends
// its whole branch.
void CollectFocusable(View* view, std::vector<View*>& out)
{
    if (view->isHidden())
        return;
    if (CanFocus(view))
        out.push_back(view);
    for (auto& subview : view->subviews())
        CollectFocusable(subview.get(), out);
}

} // namespace

bool Window::makeFirstResponder(View* view)
{
    // A responder that left the window still holds focus until something else takes it; it
    // resigns here like any other.
    const auto held = firstResponder_.lock();
    View* current = held.get();
    // Nothing to do if focus is already there. A current responder that has left the window does
    // not pass, and the next check refuses it.
    if (view == current && (!view || view->root() == this))
        return true;
    if (view && (view->root() != this || !CanFocus(view)))
        return false;
    const bool typedBefore = TakesTextInput(current);
    const bool typedAfter = TakesTextInput(view);
    // The notifications go out before the focus moves, as a phone's keyboard announces itself
    // before it appears.
    if (typedBefore && !typedAfter)
        KeyboardNotifications::willHide().Raise({});
    if (!typedBefore && typedAfter)
        KeyboardNotifications::willShow().Raise({});
    // Cleared before the callback, so the old responder finds no first responder while it resigns.
    firstResponder_.reset();
    if (auto* old = dynamic_cast<Responder*>(current))
        old->didResignFirstResponder();
    if (view) {
        firstResponder_ = view->weak_from_this();
        dynamic_cast<Responder*>(view)->didBecomeFirstResponder();
    }
    // Reported only when text input starts or stops; going from one text field to another raises
    // nothing.
    if (typedBefore != typedAfter) {
        if (onTextInputChanged)
            onTextInputChanged(typedAfter);
        (typedAfter ? KeyboardNotifications::didShow() : KeyboardNotifications::didHide())
            .Raise({});
    }
    return true;
}

std::vector<View*> Window::focusOrder()
{
    std::vector<View*> order;
    CollectFocusable(this, order);
    return order;
}

void Window::moveFocus(FocusDirection direction)
{
    const auto order = focusOrder();
    if (order.empty())
        return;
    const auto it = std::find(order.begin(), order.end(), firstResponder());
    std::size_t index;
    // With no focus, or focus on a view outside the order, Next starts at the first view and
    // Previous at the last.
    if (it == order.end())
        index = direction == FocusDirection::Next ? 0 : order.size() - 1;
    else {
        const std::size_t at = std::size_t(it - order.begin());
        // Wraps at both ends. Adding the size before subtracting 1 keeps the unsigned index from
        // going below zero: with 3 views, Previous from 0 gives (0 + 3 - 1) % 3 = 2.
        index = direction == FocusDirection::Next ? (at + 1) % order.size()
                                                  : (at + order.size() - 1) % order.size();
    }
    makeFirstResponder(order[index]);
}

} // namespace tavlo::ui
