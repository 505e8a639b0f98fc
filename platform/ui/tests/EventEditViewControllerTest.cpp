/*
 * Exercises the calendar event editor against an event store kept in a temporary folder. Each test
 * presents an editor on the root controller, fills its fields and saves, cancels or deletes; the
 * outcome is then read from the store and from a delegate that records how the editor ended. The
 * delegate also dismisses the editor, which leaves the root free to present another one. Dates are
 * entered as local text and compared through the editor's own parse and format functions, so the
 * checks don't depend on the machine's time zone.
 */
#include "platform/ui/calendar/EventEditViewController.h"

#include "ControllerTestSupport.h"
#include "platform/ui/controls/SegmentedControl.h"
#include "platform/ui/text/TextField.h"
#include "platform/ui/text/TextView.h"
#include "testing/TempDir.h"

namespace tavlo::ui {
namespace {

class RecordingDelegate : public EventEditViewDelegate {
public:
    void eventEditViewControllerDidComplete(EventEditViewController& controller,
                                            EventEditViewAction action) override
    {
        actions.push_back(action);
        controller.dismissViewController(false);
    }
    std::vector<EventEditViewAction> actions;
};

class EventEditViewControllerTest : public testing::ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        root = make("root");
        host->setRootViewController(root);
        // The folder is a member, so it exists before SetUp runs, and the store's file goes away
        // with it.
        store = std::make_shared<device::EventStore>(folder / "calendar.ics");
    }
    std::shared_ptr<EventEditViewController> present(std::optional<device::CalendarEvent> event)
    {
        // The event is passed by value: the editor gets a copy, and a test's own event keeps its
        // old title after a save. No event at all means a new one.
        auto editor = std::make_shared<EventEditViewController>(store, std::move(event));
        editor->editViewDelegate = delegate;
        root->presentViewController(editor, false);
        window->layoutIfNeeded();
        return editor;
    }
    tavlo::testing::TempDir folder{"tavlo-editor"};
    std::shared_ptr<device::EventStore> store;
    // Shared by the editors a test presents in turn, so the actions add up in order across them.
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<testing::LoggingController> root;
};

TEST_F(EventEditViewControllerTest, AddsTheEventAsEdited)
{
    auto editor = present(std::nullopt);
    // The title must have the focus at once, since the text sent to the window next goes to
    // whatever field has it.
    EXPECT_EQ(window->firstResponder(), &editor->titleField());
    window->sendText("Cup final");
    editor->startField().setText("2026-05-30 20:45");
    editor->endField().setText("2026-05-30 23:00");
    editor->alertControl().setSelectedSegmentIndex(2);
    editor->notesView().setText("Channel 7");
    ASSERT_TRUE(editor->save());
    EXPECT_EQ(delegate->actions, std::vector{EventEditViewAction::Saved});
    const auto start = *EventEditViewController::parseLocal("2026-05-30 20:45");
    // Asks for 20:45 to 21:45 only; the event runs until 23:00 and is found because it overlaps
    // that hour.
    const auto saved = store->events(start, start.AddHours(1));
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].title, "Cup final");
    EXPECT_EQ(saved[0].notes, "Channel 7");
    // Segment 2, chosen above, stands for an alarm 15 minutes before the start, hence the negative
    // offset.
    EXPECT_EQ(saved[0].alarmOffset->Ticks(), base::TimeSpan::FromMinutes(-15).Ticks());
    EXPECT_EQ(EventEditViewController::formatLocal(saved[0].endDate), "2026-05-30 23:00");
}

TEST_F(EventEditViewControllerTest, RefusesUnreadableOrBackwardDates)
{
    auto editor = present(std::nullopt);
    // In turn: a start that is no date, an end before its start, a day that February lacks, and
    // hours past 24. The same editor is used throughout, so a refusal must leave it open for
    // another try.
    for (auto [start, end] : {std::pair{"tomorrow", "2026-05-30 23:00"},
                              std::pair{"2026-05-30 20:45", "2026-05-30 19:00"},
                              std::pair{"2026-02-30 10:00", "2026-03-01 10:00"},
                              std::pair{"2026-05-30 25:00", "2026-05-30 26:00"}}) {
        editor->startField().setText(start);
        editor->endField().setText(end);
        EXPECT_FALSE(editor->save()) << start << " " << end;
        EXPECT_FALSE(editor->errorText().empty());
    }
    // A refused save must not reach the delegate, which would close the editor.
    EXPECT_TRUE(delegate->actions.empty());
    KeyEvent escape;
    escape.key = "Escape";
    window->sendKey(escape);
    EXPECT_EQ(delegate->actions, std::vector{EventEditViewAction::Canceled});
}

TEST_F(EventEditViewControllerTest, EditsAndDeletesASavedEvent)
{
    auto event = store->makeEvent();
    event.title = "News";
    event.startDate = *EventEditViewController::parseLocal("2026-01-02 19:00");
    event.endDate = event.startDate.AddMinutes(30);
    store->save(event);
    auto editor = present(event);
    EXPECT_EQ(editor->titleField().text(), "News");
    EXPECT_EQ(editor->startField().text(), "2026-01-02 19:00");
    // The event was saved without an alarm, which the editor shows as segment 0.
    EXPECT_EQ(editor->alertControl().selectedSegmentIndex(), 0);
    editor->titleField().setText("Late news");
    ASSERT_TRUE(editor->save());
    EXPECT_EQ(store->eventWithIdentifier(event.identifier)->title, "Late news");
    // Read again from the store, so the second editor starts from the saved title and not from the
    // local copy.
    editor = present(*store->eventWithIdentifier(event.identifier));
    editor->deleteEvent();
    EXPECT_FALSE(store->eventWithIdentifier(event.identifier).has_value());
    EXPECT_EQ(delegate->actions,
              (std::vector{EventEditViewAction::Saved, EventEditViewAction::Deleted}));
}

} // namespace
} // namespace tavlo::ui
