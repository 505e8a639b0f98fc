#include "platform/ui/Window.h"

#include "platform/ui/GestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace tavlo::ui {

using State = GestureRecognizerState;

Window::Window(Rect frame) : View(frame)
{}

Window::~Window() = default;

void Window::sendTouch(std::int64_t id, TouchPhase phase, Point location, double timestamp)
{
    if (phase == TouchPhase::Began) {
        if (touches_.count(id))
            return;
        Tracked t;
        t.touch = std::make_unique<Touch>();
        t.touch->identifier = id;
        t.touch->windowLocation = t.touch->previousWindowLocation = location;
        t.touch->timestamp = timestamp;
        const Point d = location - lastTapLocation_;
        tapCount_ =
            (timestamp - lastTapTime_ < 0.35 && std::hypot(d.x, d.y) < 20) ? tapCount_ + 1 : 1;
        t.touch->tapCount = tapCount_;
        View* hit = hitTest(location);
        if (hit) {
            t.view = hit->weak_from_this();
            t.touch->view = hit;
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
    deliverToView(t, phase);
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        if (phase == TouchPhase::Ended) {
            lastTapLocation_ = location;
            lastTapTime_ = timestamp;
        }
        auto recognizers = std::move(t.recognizers);
        touches_.erase(it);
        resetFinishedRecognizers(recognizers);
    }
}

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
    for (View* v = hitTest(location); v; v = v->superview())
        if (v->scrollWheel(dx, dy))
            return true;
    return false;
}

void Window::sendKey(const KeyEvent& event)
{
    if (onKey)
        onKey(event);
}

void Window::sendText(const std::string& text)
{
    if (onText)
        onText(text);
}

} // namespace tavlo::ui
