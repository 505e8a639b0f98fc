/*
 * Sends keys, text, compositions and touches to a window and checks what its text fields make of
 * them. Input goes through the window to the first responder, so a test first gives a field focus
 * by call, Tab or tap. The field then edits its text and raises control events and text changes.
 * The pasteboard, keyboard notifications and fallback logger are shared by the whole process, so
 * what one test leaves in them can reach the next.
 */
#include "platform/ui/text/TextField.h"

#include "UiTestSupport.h"
#include "platform/base/Logger.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "platform/ui/Window.h"
#include "platform/ui/text/KeyboardNotifications.h"
#include "platform/ui/text/Pasteboard.h"
#include "platform/ui/text/TextView.h"

namespace tavlo::ui {
namespace {

class TextFieldTest : public testing::UiTest {
protected:
    // Stacks three fields at y 10, 60 and 110, each 300 by 36. Tests that tap or tab depend on
    // these frames and on the order in which the fields are added.
    void SetUp() override
    {
        UiTest::SetUp();
        window = std::make_shared<Window>(Rect{0, 0, 320, 480});
        for (int i = 0; i < 3; ++i) {
            auto field = TextField::create();
            field->setFrame({10, 10 + 50.0 * i, 300, 36});
            field->setBorderStyle(TextBorderStyle::RoundedRect);
            window->addSubview(field);
            fields.push_back(field);
        }
        Pasteboard::general().connect(nullptr, nullptr);
    }
    // Sends one key event with no matching release; Alt stays at the event's default.
    void key(const std::string& name, bool shift = false, bool control = false)
    {
        KeyEvent event;
        event.key = name;
        event.shift = shift;
        event.control = control;
        window->sendKey(event);
    }
    std::shared_ptr<Window> window;
    std::vector<std::shared_ptr<TextField>> fields;
};

TEST_F(TextFieldTest, TypedTextReachesTheFocusedFieldWithEditingEvents)
{
    std::vector<std::string> events;
    auto& field = *fields[0];
    field.addAction(ControlEvent::EditingDidBegin, [&](Control&) { events.push_back("begin"); });
    field.addAction(ControlEvent::EditingChanged, [&](Control&) { events.push_back("changed"); });
    field.addAction(ControlEvent::EditingDidEnd, [&](Control&) { events.push_back("end"); });
    field.addAction(ControlEvent::PrimaryActionTriggered,
                    [&](Control&) { events.push_back("primary"); });
    std::vector<std::string> changes;
    auto sub = field.textChanged.Subscribe([&](std::string text) { changes.push_back(text); });

    // Text sent without a first responder is dropped, so "begin" is still the first event recorded
    // below.
    window->sendText("lost"); // nobody has focus
    EXPECT_EQ(field.text(), "");
    ASSERT_TRUE(field.becomeFirstResponder());
    // Changes are raised once for each piece of text sent, not for each character: "ab", "c" and
    // Backspace give three.
    window->sendText("ab");
    window->sendText("c");
    key("Backspace");
    // Return triggers the primary action first and then ends editing, which is why "primary" comes
    // before "end".
    key("Return");
    EXPECT_EQ(field.text(), "ab");
    EXPECT_FALSE(field.isFirstResponder());
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "changed", "changed", "changed", "primary",
                                                "end"}));
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "abc", "ab"}));

    field.setText("set by code"); // raises nothing
    EXPECT_EQ(changes.size(), 3u);
}

TEST_F(TextFieldTest, ClipboardRoundTripAndUndo)
{
    auto& source = *fields[0];
    auto& target = *fields[1];
    source.setText("stream address");
    source.becomeFirstResponder();
    // The caret is at the end after setText, so extending one word to the left covers "address"
    // and not the space before it.
    key("Left", true, true); // select "address"
    key("C", false, true);
    EXPECT_EQ(Pasteboard::general().string(), "address");
    key("X", false, true);
    EXPECT_EQ(source.text(), "stream ");
    // The cut is a single undo step; undoing it leaves the pasteboard as it was, so the paste
    // below still gives "address".
    key("Z", false, true);
    EXPECT_EQ(source.text(), "stream address");

    target.becomeFirstResponder();
    window->sendText("my ");
    key("V", false, true);
    EXPECT_EQ(target.text(), "my address");
    // With everything selected, the paste replaces "my address" instead of adding to it.
    key("A", false, true);
    key("V", false, true);
    EXPECT_EQ(target.text(), "address");
}

TEST_F(TextFieldTest, CompositionIsShownUnderlinedAndCommittedAsText)
{
    auto& field = *fields[0];
    field.becomeFirstResponder();
    window->sendText("a");
    // The marked text is drawn after the "a" but stays out of text() until it is committed.
    window->sendMarkedText("ni", 2);
    EXPECT_EQ(field.text(), "a");
    EXPECT_EQ(field.displayedText(), "ani");
    key("Backspace"); // the input method owns keys while composing
    EXPECT_EQ(field.text(), "a");
    // The composition is cleared before the final text is sent, so "ni" is replaced by "に" and not
    // kept beside it.
    window->sendMarkedText("", 0);
    window->sendText("に");
    EXPECT_EQ(field.text(), "aに");
    window->sendMarkedText("x", 1);
    field.resignFirstResponder(); // an unfinished composition is dropped
    EXPECT_EQ(field.displayedText(), "aに");
}

TEST_F(TextFieldTest, SecureEntryShowsBulletsAndNeverReachesALogLine)
{
    auto recording = std::make_shared<base::RecordingLoggerFactory>();
    // Installed before the field is made secure and typed into, so log lines from all those steps
    // are captured. It is taken out again before the checks, and a failed check cannot leave it in
    // place.
    base::SetFallbackLoggerFactory(recording);
    auto& field = *fields[0];
    field.setSecureTextEntry(SecureEntry::On);
    // A known value, so that a copy of either the real text or the bullets would show up as a
    // change.
    Pasteboard::general().setString("before");
    field.becomeFirstResponder();
    window->sendText("hunter2");
    key("A", false, true);
    key("C", false, true); // secure text is not copied
    key("Right");
    fields[1]->becomeFirstResponder();
    base::SetFallbackLoggerFactory(nullptr);

    EXPECT_EQ(field.text(), "hunter2");
    EXPECT_EQ(field.displayedText(), "•••••••");
    EXPECT_EQ(Pasteboard::general().string(), "before");
    EXPECT_EQ(field.description().find("hunter2"), std::string::npos);
    const auto lines = recording->Lines();
    // Without at least one recorded line the loop below would pass without checking anything.
    EXPECT_FALSE(lines.empty());
    for (const auto& line : lines)
        EXPECT_EQ(line.message.find("hunter2"), std::string::npos) << line.message;
}

TEST_F(TextFieldTest, TabMovesFocusInOrderSkippingHiddenAndDisabledFields)
{
    // Leaves fields 0 and 2 and the text view as stops, in the order they were added to the
    // window.
    fields[1]->setEnabled(false);
    auto view = TextView::create();
    view->setFrame({10, 200, 300, 100});
    window->addSubview(view);
    auto hidden = TextField::create();
    hidden->setHidden(true);
    window->addSubview(hidden);

    // Nothing has focus yet, so Tab starts at the first field.
    key("Tab");
    EXPECT_EQ(window->firstResponder(), fields[0].get());
    key("Tab");
    EXPECT_EQ(window->firstResponder(), fields[2].get());
    key("Tab");
    EXPECT_EQ(window->firstResponder(), view.get());
    // Tab wraps from the last stop to the first, and Shift+Tab wraps back the other way.
    key("Tab");
    EXPECT_EQ(window->firstResponder(), fields[0].get());
    key("Tab", true);
    EXPECT_EQ(window->firstResponder(), view.get());
    key("Return"); // a text view takes Return as a new line
    window->sendText("x");
    EXPECT_EQ(view->text(), "\nx");
}

TEST_F(TextFieldTest, AFieldTakenOutOfTheWindowStopsEditingWhenFocusMoves)
{
    fields[0]->becomeFirstResponder();
    // The window forgets its first responder at once, but the field keeps its editing state until
    // another field takes focus. Code that needs to know where typing goes must ask the window,
    // not isEditing().
    fields[0]->removeFromSuperview();
    EXPECT_EQ(window->firstResponder(), nullptr);
    window->sendText("lost");
    EXPECT_EQ(fields[0]->text(), "");
    EXPECT_TRUE(fields[0]->isEditing());
    fields[1]->becomeFirstResponder();
    EXPECT_FALSE(fields[0]->isEditing());
    EXPECT_TRUE(fields[1]->isEditing());
}

TEST_F(TextFieldTest, KeyboardNotificationsFollowTextFocus)
{
    std::vector<std::string> seen;
    // The end frame is expected to be empty; any other frame records "frame?" and fails the
    // comparison below.
    auto shown = KeyboardNotifications::willShow().Subscribe(
        [&](KeyboardInfo info) { seen.push_back(info.frameEnd.isEmpty() ? "show" : "frame?"); });
    auto hidden =
        KeyboardNotifications::willHide().Subscribe([&](KeyboardInfo) { seen.push_back("hide"); });
    fields[0]->becomeFirstResponder();
    fields[1]->becomeFirstResponder(); // focus stays in text: no notification
    fields[1]->resignFirstResponder();
    EXPECT_EQ(seen, (std::vector<std::string>{"show", "hide"}));
}

TEST_F(TextFieldTest, KeyboardKindsFilterCharactersAndGiveInputHints)
{
    // One keyboard kind with the hint it must give, the text sent, and the part of it the field
    // keeps.
    struct Case {
        KeyboardType type;
        InputHint hint;
        std::string typed, kept;
    };
    const std::vector<Case> cases{
        {KeyboardType::NumberPad, InputHint::Number, "12a-3", "123"},
        {KeyboardType::DecimalPad, InputHint::Decimal, "1.5x", "1.5"},
        {KeyboardType::Url, InputHint::Address, "http://a", "http://a"},
        {KeyboardType::EmailAddress, InputHint::Email, "a@b.c", "a@b.c"},
    };
    for (const auto& c : cases) {
        auto& field = *fields[0];
        // The same field serves all cases, so the text kept by the previous one must go first.
        // From the second case on, the field already has focus.
        field.setText("");
        field.setKeyboardType(c.type);
        field.becomeFirstResponder();
        window->sendText(c.typed);
        EXPECT_EQ(field.text(), c.kept);
        EXPECT_EQ(field.inputHint(), c.hint);
    }
}

TEST_F(TextFieldTest, ClearButtonClearsAndTapPlacesTheCaret)
{
    auto& field = *fields[0];
    field.setClearButtonMode(ViewMode::WhileEditing);
    field.setText("abcdef");
    // The mode shows the button only during editing, so having text is not enough before the tap.
    EXPECT_FALSE(field.isClearButtonShown());
    // The field starts at (10, 10) and is 36 high, so this point is 2 in from its left edge and
    // halfway down. That is before the first letter, hence caret 0.
    window->sendTouch(1, TouchPhase::Began, {12, 28}, 0);
    window->sendTouch(1, TouchPhase::Ended, {12, 28}, 0.05);
    EXPECT_TRUE(field.isFirstResponder());
    EXPECT_EQ(field.editor().caret(), 0u);
    ASSERT_TRUE(field.isClearButtonShown());
    // The button's rectangle is in the field's coordinates, while touches are given in the
    // window's. The offset of 9 moves the touch from the corner into the button.
    const Point clear = field.convertPointTo(field.clearButtonRect().origin, window.get());
    window->sendTouch(2, TouchPhase::Began, {clear.x + 9, clear.y + 9}, 1);
    window->sendTouch(2, TouchPhase::Ended, {clear.x + 9, clear.y + 9}, 1.05);
    EXPECT_EQ(field.text(), "");
}

} // namespace
} // namespace tavlo::ui
