/*
 * Describes one choice by its title, style, enabled flag and handler, and runs that handler on
 * request. The flag is only stored here: perform does not look at it, so callers check isEnabled
 * first.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace tavlo::ui {

// The style affects placement and weight for Cancel, colour for Destructive, and which action
// Return picks by default.
enum class AlertActionStyle { Default, Cancel, Destructive };

// One button of an alert or action sheet and what choosing it does.
class AlertAction {
public:
    using Handler = std::function<void(AlertAction&)>;
    AlertAction(std::string title, AlertActionStyle style, Handler handler = {})
        : title_(std::move(title)), style_(style), handler_(std::move(handler))
    {}
    static std::shared_ptr<AlertAction> create(std::string title, AlertActionStyle style,
                                               Handler handler = {})
    {
        return std::make_shared<AlertAction>(std::move(title), style, std::move(handler));
    }
    const std::string& title() const { return title_; }
    AlertActionStyle style() const { return style_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    // Runs the handler, if any.
    void perform()
    {
        // Calling an empty std::function throws, so an action without a handler does nothing. The
        // handler receives this action itself.
        if (handler_)
            handler_(*this);
    }

private:
    std::string title_;
    AlertActionStyle style_;
    Handler handler_;
    bool enabled_ = true;
};

} // namespace tavlo::ui
