#pragma once

#include "platform/device/calendar/EventStore.h"
#include "platform/ui/controllers/ViewController.h"

#include <memory>
#include <optional>
#include <string>

namespace tavlo::ui {

class Button;
class Label;
class SegmentedControl;
class TextField;
class TextView;
class EventEditViewController;

enum class EventEditViewAction { Canceled, Saved, Deleted };

class EventEditViewDelegate {
public:
    virtual ~EventEditViewDelegate() = default;
    // The editor is done; the delegate dismisses it.
    virtual void eventEditViewControllerDidComplete(EventEditViewController& controller,
                                                    EventEditViewAction action) = 0;
};

// Edits one event of the event store: title, start and end (local time, "YYYY-MM-DD HH:MM"),
// an alert before the start and notes. Cancel, Add (or Done) and, for a saved event, Delete
// tell the delegate what happened; Escape cancels.
class EventEditViewController : public ViewController {
public:
    EventEditViewController(std::shared_ptr<device::EventStore> store,
                            std::optional<device::CalendarEvent> event = std::nullopt);

    device::EventStore& eventStore() { return *store_; }
    // The event as edited so far.
    const device::CalendarEvent& event() const { return event_; }
    std::weak_ptr<EventEditViewDelegate> editViewDelegate;

    // The alert choices, in seconds before the start (none first).
    static const std::vector<int>& alertChoices();
    // Parses "YYYY-MM-DD HH:MM" as local time.
    static std::optional<base::DateTime> parseLocal(const std::string& text);
    static std::string formatLocal(base::DateTime utc);

    // The buttons' work, as tapping them does.
    void cancel();
    // Answers false (and marks the field) when a date cannot be read or the end is before the
    // start, or when the store cannot write.
    bool save();
    void deleteEvent();

    TextField& titleField() { return *title_; }
    TextField& startField() { return *start_; }
    TextField& endField() { return *end_; }
    SegmentedControl& alertControl() { return *alert_; }
    TextView& notesView() { return *notes_; }
    const std::string& errorText() const;

    void loadView() override;
    void viewDidAppear(bool animated) override;
    bool handleKey(const KeyEvent& event) override;

private:
    void finish(EventEditViewAction action);
    void layoutForm();
    std::shared_ptr<device::EventStore> store_;
    device::CalendarEvent event_;
    bool isNew_;
    std::shared_ptr<TextField> title_, start_, end_;
    std::shared_ptr<SegmentedControl> alert_;
    std::shared_ptr<TextView> notes_;
    std::shared_ptr<Button> cancelButton_, saveButton_, deleteButton_;
    std::shared_ptr<Label> heading_, error_;
};

} // namespace tavlo::ui
