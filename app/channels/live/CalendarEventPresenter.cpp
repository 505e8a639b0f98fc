/*
 * Opens an editor for a programme's calendar event and closes it when the user is done. Access is
 * requested before the event is looked up, and a missing calendar, lookup function or event ends
 * the call without a message.
 */
#include "app/channels/live/CalendarEventPresenter.h"

#include "app/channels/ChannelScreenServices.h"
#include "platform/device/calendar/EventStore.h"
#include "platform/mvvm/IDialogService.h"

namespace tavlo::channels {

void CalendarEventPresenter::AddToCalendar(ui::ViewController& screen,
                                           const models::ChannelModel& channel,
                                           const models::ProgrammeModel& programme)
{
    const auto& services = ChannelScreenServices::Current();
    if (!services.Calendar)
        return;
    if (!services.Calendar->requestAccess()) {
        if (services.Dialogs)
            services.Dialogs->Alert(services.Text(kAccessDeniedTextKey));
        return;
    }
    if (!services.FindOrCreateCalendarEvent)
        return;
    auto event = services.FindOrCreateCalendarEvent(channel, programme, *services.Calendar);
    if (!event)
        return;
    auto editor = std::make_shared<ui::EventEditViewController>(services.Calendar, event);
    // The delegate link is weak, so a shared_ptr must own this presenter while the editor is open,
    // or completion won't reach it.
    editor->editViewDelegate = weak_from_this();
    screen.presentViewController(std::move(editor), true);
}

void CalendarEventPresenter::eventEditViewControllerDidComplete(
    ui::EventEditViewController& controller, ui::EventEditViewAction)
{
    // The editor is dismissed whatever action ended it.
    controller.dismissViewController(true);
}

} // namespace tavlo::channels
