/*
 * Chooses a swipe button's background and runs its action.
 */
#include "platform/ui/lists/ContextualAction.h"

namespace tavlo::ui {

ContextualAction::ContextualAction(ContextualActionStyle style, std::string title, Handler handler)
    : style_(style), title_(std::move(title)), handler_(std::move(handler))
{}

Color ContextualAction::effectiveBackgroundColor() const
{
    if (backgroundColor)
        return *backgroundColor;
    return style_ == ContextualActionStyle::Destructive ? Color::systemRed() : Color::systemGray();
}

// The handler takes over the completion and may call it later. Without a handler, the completion
// gets false at once, so the caller still hears back.
void ContextualAction::perform(View& sourceView, CompletionHandler completion)
{
    if (handler_)
        handler_(*this, sourceView, std::move(completion));
    else if (completion)
        completion(false);
}

} // namespace tavlo::ui
