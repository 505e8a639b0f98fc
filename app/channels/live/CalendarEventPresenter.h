#pragma once

#include "platform/ui/calendar/EventEditViewController.h"

#include <memory>

namespace tavlo::models {
class ChannelModel;
class ProgrammeModel;
} // namespace tavlo::models

namespace tavlo::channels {

// Puts a programme into the calendar the way the live list, the guide and the live search do:
// asks for calendar access, then opens the event editor on the programme's event (found or
// new) over `screen`; the editor dismisses itself when done. Refused access shows an alert
// through the dialog service, when there is one. Without a calendar, or without an event for
// the programme, nothing happens. Main thread only.
class CalendarEventPresenter : public ui::EventEditViewDelegate,
                               public std::enable_shared_from_this<CalendarEventPresenter> {
public:
    static constexpr const char* kAccessDeniedTextKey = "CalendarAccessDenied";

    void AddToCalendar(ui::ViewController& screen, const models::ChannelModel& channel,
                       const models::ProgrammeModel& programme);

    void eventEditViewControllerDidComplete(ui::EventEditViewController& controller,
                                            ui::EventEditViewAction action) override;
};

} // namespace tavlo::channels
