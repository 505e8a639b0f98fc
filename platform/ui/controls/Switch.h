#pragma once

#include "platform/base/Event.h"
#include "platform/ui/Control.h"
#include "platform/ui/Responder.h"

#include <optional>

namespace tavlo::ui {

enum class Animated { No, Yes };

// An on/off switch. A tap or Space toggles it and sends valueChanged; setOn by code does not.
class Switch : public Control, public Responder {
public:
    Switch();
    static std::shared_ptr<Switch> create() { return std::make_shared<Switch>(); }

    bool isOn() const { return on_; }
    void setOn(bool on, Animated animated = Animated::No);
    std::optional<Color> onTintColor() const { return onTint_; }
    void setOnTintColor(std::optional<Color> color);

    // Raised with the new state for each toggle the user makes.
    base::Event<bool> toggled;

    Size intrinsicContentSize() const override { return {51, 31}; }
    void touchesEnded(const std::vector<Touch*>& touches) override;
    bool keyDown(const KeyEvent& event) override;
    void drawRect(cairo_t* cr, Rect dirty) override;
    bool drawsContent() const override { return true; }
    void tintColorDidChange() override { setNeedsDisplay(); }

private:
    void userToggle();
    bool on_ = false;
    std::optional<Color> onTint_;
};

} // namespace tavlo::ui
