/*
 * Each accessor owns one function-local static event, built on first call and returned by
 * reference, so all callers subscribe to and raise the same object for that notification.
 */
#include "platform/ui/text/KeyboardNotifications.h"

namespace tavlo::ui {

base::Event<KeyboardInfo>& KeyboardNotifications::willShow()
{
    static base::Event<KeyboardInfo> event;
    return event;
}

base::Event<KeyboardInfo>& KeyboardNotifications::didShow()
{
    static base::Event<KeyboardInfo> event;
    return event;
}

base::Event<KeyboardInfo>& KeyboardNotifications::willHide()
{
    static base::Event<KeyboardInfo> event;
    return event;
}

base::Event<KeyboardInfo>& KeyboardNotifications::didHide()
{
    static base::Event<KeyboardInfo> event;
    return event;
}

} // namespace tavlo::ui
