#pragma once

#include "platform/base/Event.h"
#include "platform/ui/Responder.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace tavlo::ui {

class GestureRecognizer;

// The root view of a screen. It turns pointer input into touches for the hit view and its
// gesture recognisers, the wheel into scrolling and keys into key events. Main thread only.
class Window : public View {
public:
    explicit Window(Rect frame = {});
    ~Window() override;

    // `location` in window coordinates; `timestamp` in run-loop seconds.
    void sendTouch(std::int64_t id, TouchPhase phase, Point location, double timestamp);
    // The pointer moved with no button held (a mouse hovering), in window coordinates.
    void sendPointerMoved(Point location) { pointerMoved.Raise(location); }
    base::Event<Point> pointerMoved;
    // Sends a wheel step to the innermost view under `location` that scrolls.
    bool sendScroll(Point location, double dx, double dy);
    void sendKey(const KeyEvent& event);
    void sendText(const std::string& text);
    // The input method's composition (preedit) and where its cursor is, in characters.
    void sendMarkedText(const std::string& text, int cursor);

    // Keyboard focus: keys and text go to the first responder before onKey and onText. Tab and
    // Shift+Tab move it through the views that can take it, in subview order.
    View* firstResponder() const;
    // Null resigns the current one. Answers false when `view` cannot take focus.
    bool makeFirstResponder(View* view);
    enum class FocusDirection { Next, Previous };
    void moveFocus(FocusDirection direction);
    // The focusable views in Tab order.
    std::vector<View*> focusOrder();
    // Told when text input starts (a text view gained focus) or stops, so the host can turn its
    // input method on and off.
    std::function<void(bool active)> onTextInputChanged;

    // Shortcuts that work wherever focus is (Ctrl+F for search): after the first responder and
    // before onKey. Matches key name and modifiers. Answers a token for removeKeyCommand.
    int addKeyCommand(KeyEvent key, std::function<void()> action);
    void removeKeyCommand(int token);

    std::function<bool(const KeyEvent&)> onKey;
    std::function<void(const std::string&)> onText;
    std::size_t activeTouchCount() const { return touches_.size(); }
    // Views of this window that float over the screens (the mini player): the scroll views one
    // lies over let their content scroll out from under it.
    void addFloatingView(const std::shared_ptr<View>& view);
    std::vector<View*> floatingViews() const;

    // The view the latest touch began on, while it is still in this window: what a popover
    // opened by that touch points at.
    View* lastTouchedView() const;

private:
    struct Tracked {
        std::unique_ptr<Touch> touch;
        std::weak_ptr<View> view;
        std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
        bool cancelled = false;
    };
    void deliverToView(Tracked& t, TouchPhase phase);
    void resetFinishedRecognizers(const std::vector<std::shared_ptr<GestureRecognizer>>& list);
    std::map<std::int64_t, Tracked> touches_;
    std::weak_ptr<View> firstResponder_;
    struct KeyCommand {
        int token;
        KeyEvent key;
        std::function<void()> action;
    };
    std::vector<KeyCommand> keyCommands_;
    int nextKeyCommand_ = 1;
    std::weak_ptr<View> lastTouched_;
    std::vector<std::weak_ptr<View>> floating_;
    Point lastTapLocation_;
    double lastTapTime_ = -1;
    int tapCount_ = 0;
};

} // namespace tavlo::ui
