#pragma once

#include "platform/ui/Geometry.h"

#include <string>

namespace tavlo::ui {

struct KeyEvent {
    // Key names as the host reports them ("Return", "Escape", "Left", "A", "Space").
    std::string key;
    bool pressed = true;
    bool shift = false, control = false, alt = false;
    bool repeat = false;
};

// What a view that takes the keyboard adds to View: the window sends keys, typed text and the
// input method's composition to its first responder. Mixed into views; main thread only.
class Responder {
public:
    virtual ~Responder() = default;
    virtual bool canBecomeFirstResponder() const { return true; }
    // Answers whether the key was used; unused keys go on to the window's own handler.
    virtual bool keyDown(const KeyEvent&) { return false; }
    // True for views that take typed text: the host keeps text input on while they have focus.
    virtual bool acceptsTextInput() const { return false; }
    virtual void insertText(const std::string&) {}
    // The input method's composition in progress; empty text ends it.
    virtual void setMarkedText(const std::string&, int) {}
    virtual void didBecomeFirstResponder() {}
    virtual void didResignFirstResponder() {}
};

} // namespace tavlo::ui
