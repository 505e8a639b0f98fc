/*
 * Shows a form for creating or changing one calendar event and writes the result to the event
 * store. The constructor fills event_, loadView copies it into the fields, and save reads the
 * fields back, checks them and stores an edited copy. Dates are UTC in the event and local text in
 * the form, with parseLocal and formatLocal converting between the two. Saving, cancelling and
 * deleting all end in finish, which tells the delegate and closes nothing itself; a failed save or
 * delete shows its message and leaves the form open.
 */
#include "platform/ui/calendar/EventEditViewController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/controls/SegmentedControl.h"
#include "platform/ui/text/TextField.h"
#include "platform/ui/text/TextView.h"

#include <fmt/format.h>

#include <cstdio>

namespace tavlo::ui {

namespace {

constexpr double kBarHeight = 52;
constexpr double kMargin = 16;
constexpr double kRowHeight = 44;
constexpr double kLabelWidth = 70;
const Color kGroupBackground = Color::rgba8(242, 242, 247);

// The form's view: it lays its rows out whenever its size changes.
class FormView : public View {
public:
    std::function<void()> onLayout;
    void layoutSubviews() override
    {
        View::layoutSubviews();
        if (onLayout)
            onLayout();
    }
};

std::shared_ptr<Label> RowLabel(const std::string& text)
{
    auto label = std::make_shared<Label>(text);
    label->setFont(Font::systemFont(17));
    return label;
}

} // namespace

// Seconds before the start, in the order of the segments that loadView creates. A segment's index
// is used directly as an index here, so the two lists must change together.
const std::vector<int>& EventEditViewController::alertChoices()
{
    static const std::vector<int> choices{0, 5 * 60, 15 * 60, 60 * 60};
    return choices;
}

std::optional<base::DateTime> EventEditViewController::parseLocal(const std::string& text)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    char extra = 0;
    // The final %c catches anything after the minutes: "2024-03-05 09:30" yields 5 values and
    // passes, while "2024-03-05 09:30x" yields 6 and is refused. Trailing spaces are allowed.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d %c", &y, &mo, &d, &h, &mi, &extra) != 5)
        return std::nullopt;
    if (h > 23 || mi > 59)
        return std::nullopt;
    // Days and months out of range, such as month 13, are left to the DateTime constructor, whose
    // exception becomes an empty result.
    try {
        return base::DateTime(y, mo, d, h, mi, 0, base::DateTimeKind::Local).ToUniversalTime();
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

// Writes the pattern parseLocal reads. Seconds are dropped, so a time of 10:42:37 shows as 10:42
// and is read back as 10:42:00.
std::string EventEditViewController::formatLocal(base::DateTime utc)
{
    const base::DateTime local = utc.ToLocalTime();
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", local.Year(), local.Month(), local.Day(),
                       local.Hour(), local.Minute());
}

EventEditViewController::EventEditViewController(std::shared_ptr<device::EventStore> store,
                                                 std::optional<device::CalendarEvent> event)
    : store_(std::move(store)), isNew_(!event || event->identifier.empty())
{
    event_ = event ? *event : store_->makeEvent();
    // Only when no event was given does the form choose the times itself: from now until an hour
    // later.
    if (!event) {
        const auto now = base::DateTime::FromTimePoint(std::chrono::system_clock::now());
        event_.startDate = now;
        event_.endDate = now.AddHours(1);
    }
    setTitle(isNew_ ? "New Event" : "Edit Event");
    setModalPresentationStyle(ModalPresentationStyle::FormSheet);
    setPreferredContentSize({480, 520});
}

const std::string& EventEditViewController::errorText() const
{
    // The caller gets a reference, so the empty answer given before the view is loaded needs a
    // string that outlives the call.
    static const std::string none;
    return error_ ? error_->text() : none;
}

void EventEditViewController::loadView()
{
    auto form = std::make_shared<FormView>();
    form->setBackgroundColor(kGroupBackground);
    heading_ = std::make_shared<Label>(title());
    heading_->setFont(Font::systemFont(17, FontWeight::Semibold));
    heading_->setTextAlignment(TextAlignment::Center);
    cancelButton_ = Button::create();
    cancelButton_->setTitle("Cancel");
    cancelButton_->titleLabel().setFont(Font::systemFont(17));
    // The button actions capture this without owning it; the controller holds the buttons, so a
    // shared pointer here would make a cycle.
    cancelButton_->addAction(ControlEvent::TouchUpInside, [this](Control&) { cancel(); });
    saveButton_ = Button::create();
    saveButton_->setTitle(isNew_ ? "Add" : "Done");
    saveButton_->titleLabel().setFont(Font::systemFont(17, FontWeight::Semibold));
    saveButton_->addAction(ControlEvent::TouchUpInside, [this](Control&) { save(); });
    deleteButton_ = Button::create();
    deleteButton_->setTitle("Delete Event");
    deleteButton_->setTitleColor(Color::systemRed());
    deleteButton_->setBackgroundColor(Color::white());
    deleteButton_->layer().setCornerRadius(10);
    // A new event has nothing in the store to delete.
    deleteButton_->setHidden(isNew_);
    deleteButton_->addAction(ControlEvent::TouchUpInside, [this](Control&) { deleteEvent(); });

    auto makeField = [](const std::string& text, const std::string& placeholder) {
        auto field = TextField::create();
        field->setText(text);
        field->setPlaceholder(placeholder);
        field->setBackgroundColor(Color::white());
        field->setTextInsets(EdgeInsets{0, 12, 0, 12});
        field->layer().setCornerRadius(10);
        return field;
    };
    title_ = makeField(event_.title, "Title");
    start_ = makeField(formatLocal(event_.startDate), "YYYY-MM-DD HH:MM");
    end_ = makeField(formatLocal(event_.endDate), "YYYY-MM-DD HH:MM");
    start_->setKeyboardType(KeyboardType::NumbersAndPunctuation);
    end_->setKeyboardType(KeyboardType::NumbersAndPunctuation);
    alert_ = SegmentedControl::create({"None", "5 min", "15 min", "1 hour"});
    // Stays at 0, "None", for an event without an alarm. Offsets before the start are negative, so
    // "5 min" matches an offset of -300 seconds in ticks.
    int chosen = 0;
    for (std::size_t i = 0; i < alertChoices().size(); ++i)
        if (event_.alarmOffset &&
            event_.alarmOffset->Ticks() ==
                -std::int64_t(alertChoices()[i]) * base::TimeSpan::kTicksPerSecond)
            chosen = int(i);
    alert_->setSelectedSegmentIndex(chosen);
    notes_ = TextView::create();
    notes_->setText(event_.notes);
    notes_->setPlaceholder("Notes");
    notes_->setFont(Font::systemFont(15));
    notes_->layer().setCornerRadius(10);
    error_ = std::make_shared<Label>();
    error_->setFont(Font::systemFont(13));
    error_->setTextColor(Color::systemRed());

    // The order matters: layoutForm finds each row's label as the subview just before its field,
    // and no member keeps these labels.
    for (auto view : std::vector<std::shared_ptr<View>>{
             heading_, cancelButton_, saveButton_, title_, RowLabel("Starts"), start_,
             RowLabel("Ends"), end_, RowLabel("Alert"), alert_, notes_, error_, deleteButton_})
        form->addSubview(view);
    // Set only after all fields exist and are in the form, since layoutForm uses them without
    // checking.
    form->onLayout = [this] { layoutForm(); };
    setView(form);
}

// Places everything from the top down, with y as the running upper edge of the next row. The notes
// take the height left over, so the form stretches there.
void EventEditViewController::layoutForm()
{
    const Rect b = view().bounds();
    const double width = b.width() - 2 * kMargin;
    const Size cancelSize = cancelButton_->intrinsicContentSize();
    cancelButton_->setFrame(
        {kMargin, (kBarHeight - cancelSize.height) / 2, cancelSize.width, cancelSize.height});
    const Size saveSize = saveButton_->intrinsicContentSize();
    saveButton_->setFrame({b.maxX() - kMargin - saveSize.width, (kBarHeight - saveSize.height) / 2,
                           saveSize.width, saveSize.height});
    heading_->setFrame({0, 0, b.width(), kBarHeight});
    double y = kBarHeight + 8;
    title_->setFrame({kMargin, y, width, kRowHeight});
    y += kRowHeight + 16;
    // Label and value pairs: the labels are the subviews between the fields.
    const auto& subviews = view().subviews();
    auto labelBefore = [&](const View* field) -> View* {
        for (std::size_t i = 1; i < subviews.size(); ++i)
            if (subviews[i].get() == field)
                return subviews[i - 1].get();
        return nullptr;
    };
    // Each row takes 44 plus a gap of 8. The alert control is only 32 high, so it is moved down by
    // (44 - 32) / 2 = 6 to sit centred beside its label.
    for (View* value : {static_cast<View*>(start_.get()), static_cast<View*>(end_.get()),
                        static_cast<View*>(alert_.get())}) {
        labelBefore(value)->setFrame({kMargin + 4, y, kLabelWidth, kRowHeight});
        const double x = kMargin + kLabelWidth + 8;
        const double height = value == alert_.get() ? 32 : kRowHeight;
        value->setFrame({x, y + (kRowHeight - height) / 2, b.width() - kMargin - x, height});
        y += kRowHeight + 8;
    }
    y += 8;
    // Keeps 40 free below for the error line, or 100 when the delete button shows as well. At a
    // height of 520, y is 284 here, so the notes get 196 for a new event and 136 for an existing
    // one. In a low form they stop shrinking at 60 and the rows below run past the bottom edge.
    const double notesHeight = std::max(60.0, b.height() - y - (isNew_ ? 40 : 100));
    notes_->setFrame({kMargin, y, width, notesHeight});
    y += notesHeight + 6;
    error_->setFrame({kMargin + 4, y, width, 20});
    y += 26;
    deleteButton_->setFrame({kMargin, y, width, kRowHeight});
}

void EventEditViewController::viewDidAppear(bool)
{
    // Typing can start at once in a new event; an existing one opens without taking focus.
    if (isNew_)
        title_->becomeFirstResponder();
}

bool EventEditViewController::handleKey(const KeyEvent& event)
{
    if (event.pressed && event.key == "Escape") {
        cancel();
        return true;
    }
    return false;
}

void EventEditViewController::finish(EventEditViewAction action)
{
    // The lock keeps the delegate alive during the call. If it is already gone, the outcome is
    // reported to nobody.
    if (auto delegate = editViewDelegate.lock())
        delegate->eventEditViewControllerDidComplete(*this, action);
}

void EventEditViewController::cancel()
{
    finish(EventEditViewAction::Canceled);
}

bool EventEditViewController::save()
{
    // save can be called before the form was ever shown; asking for the view creates the fields
    // read below.
    if (!isViewLoaded())
        view();
    const auto start = parseLocal(start_->text());
    const auto end = parseLocal(end_->text());
    // Both fields are marked on each attempt, so a corrected one loses its border. The end is also
    // marked when the start cannot be read, as there is nothing to compare it with.
    start_->layer().setBorderWidth(start ? 0 : 1);
    end_->layer().setBorderWidth(end && start && *end >= *start ? 0 : 1);
    start_->layer().setBorderColor(Color::systemRed());
    end_->layer().setBorderColor(Color::systemRed());
    if (!start || !end) {
        error_->setText("Enter dates as YYYY-MM-DD HH:MM.");
        return false;
    }
    // Equal times pass, so an event may have no length.
    if (*end < *start) {
        error_->setText("The event ends before it starts.");
        return false;
    }
    // Works on a copy, so event_ keeps its old values if the store refuses the change.
    device::CalendarEvent edited = event_;
    edited.title = title_->text().empty() ? "New Event" : title_->text();
    edited.startDate = *start;
    edited.endDate = *end;
    edited.notes = notes_->text();
    // With no segment selected the index is negative and is raised to 0, which means no alert.
    const int before = alertChoices()[std::size_t(std::max(0, alert_->selectedSegmentIndex()))];
    // "15 min" gives 900 and is stored as -900 seconds. "None" is stored as no offset at all, not
    // as an offset of zero.
    edited.alarmOffset =
        before > 0 ? std::optional(base::TimeSpan::FromSeconds(-before)) : std::nullopt;
    try {
        store_->save(edited);
    } catch (const device::EventStoreError& e) {
        error_->setText(e.what());
        return false;
    }
    event_ = edited;
    error_->setText("");
    finish(EventEditViewAction::Saved);
    return true;
}

void EventEditViewController::deleteEvent()
{
    if (isNew_)
        return;
    try {
        // Removes by the stored identifier, so unsaved changes in the fields play no part.
        store_->remove(event_.identifier);
    } catch (const device::EventStoreError& e) {
        error_->setText(e.what());
        return;
    }
    finish(EventEditViewAction::Deleted);
}

} // namespace tavlo::ui
