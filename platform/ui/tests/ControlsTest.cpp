/*
 * Drives sliders, switches, segments, pickers, spinners and search bars with touches, scrolling
 * and keys sent through a window. A theme through the tests is that changes made by code stay
 * silent while changes made by the user raise events, so they set values first, check that nothing
 * was reported, and only then send input. Listeners append to one list per test, which also fixes
 * the order of events. Keys reach a control only after it has become first responder.
 */
#include "UiTestSupport.h"
#include "platform/ui/Window.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/PickerView.h"
#include "platform/ui/controls/SearchBar.h"
#include "platform/ui/controls/SegmentedControl.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/controls/Switch.h"

namespace tavlo::ui {
namespace {

class ControlsTest : public testing::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        window = std::make_shared<Window>(Rect{0, 0, 400, 600});
    }
    // Sends the first point as Began, the last as Ended and those between as Moved, 0.05 seconds
    // apart. Four points starting at time 0 end at 0.15 and leave the clock at 1.15, so the next
    // gesture is clearly separate. Two equal points make a tap. The list must not be empty.
    void drag(std::vector<Point> points)
    {
        double t = time;
        window->sendTouch(7, TouchPhase::Began, points.front(), t);
        for (std::size_t i = 1; i + 1 < points.size(); ++i)
            window->sendTouch(7, TouchPhase::Moved, points[i], t += 0.05);
        window->sendTouch(7, TouchPhase::Ended, points.back(), t += 0.05);
        time = t + 1;
    }
    void key(const std::string& name)
    {
        KeyEvent event;
        event.key = name;
        window->sendKey(event);
    }
    std::shared_ptr<Window> window;
    double time = 0;
};

TEST_F(ControlsTest, SliderRaisesValueChangedOnlyForTheUser)
{
    auto slider = Slider::create();
    slider->setFrame({0, 0, 204, 31});
    window->addSubview(slider);
    slider->setMinimumValue(0);
    slider->setMaximumValue(10);
    std::vector<float> events;
    slider->addAction(ControlEvent::ValueChanged,
                      [&](Control& c) { events.push_back(static_cast<Slider&>(c).value()); });
    // The -1 marks the signal, while the action above records the value. A user change must
    // therefore add a pair, with the action first.
    auto sub = slider->valueChanged.Subscribe([&](float) { events.push_back(-1); });

    slider->setValue(4);
    slider->setValue(40); // clamped, still silent
    EXPECT_FLOAT_EQ(slider->value(), 10);
    EXPECT_TRUE(events.empty());

    // Clicking the track's start and dragging to its end: tracking while the pointer is down.
    window->sendTouch(1, TouchPhase::Began, {2, 15}, 0);
    EXPECT_TRUE(slider->isTracking());
    EXPECT_FLOAT_EQ(slider->value(), 0);
    // x = 300 lies beyond the 204 point slider, yet the touch is still tracked and the value stops
    // at the maximum.
    window->sendTouch(1, TouchPhase::Moved, {300, 15}, 0.1);
    window->sendTouch(1, TouchPhase::Ended, {300, 15}, 0.2);
    EXPECT_FALSE(slider->isTracking());
    EXPECT_FLOAT_EQ(slider->value(), 10);
    EXPECT_EQ(events, (std::vector<float>{0, -1, 10, -1}));

    events.clear();
    window->makeFirstResponder(slider.get());
    key("Left");
    // One key press takes 0.5 off, a twentieth of the range 0 to 10, and reports through both the
    // action and the signal.
    EXPECT_FLOAT_EQ(slider->value(), 9.5f);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(ControlsTest, NonContinuousSliderReportsOnceWhenTrackingEnds)
{
    auto slider = Slider::create();
    slider->setFrame({0, 0, 204, 31});
    slider->setContinuous(false);
    window->addSubview(slider);
    int events = 0;
    slider->addAction(ControlEvent::ValueChanged, [&](Control&) { ++events; });
    drag({{2, 15}, {50, 15}, {100, 15}, {150, 15}});
    // The two moves in between report nothing; the release sends the one event. Its point, 150 of
    // 204, is about 0.73 along the slider, hence a value above 0.5.
    EXPECT_EQ(events, 1);
    EXPECT_GT(slider->value(), 0.5f);
}

TEST_F(ControlsTest, SwitchAndSegmentsChangeByUserWithEventsAndByCodeWithout)
{
    auto toggle = Switch::create();
    toggle->setFrame({0, 0, 51, 31});
    auto segments = SegmentedControl::create({"All", "Live", "Movies"});
    segments->setFrame({0, 100, 300, 32});
    window->addSubview(toggle);
    window->addSubview(segments);
    std::vector<std::string> seen;
    auto s1 = toggle->toggled.Subscribe([&](bool on) { seen.push_back(on ? "on" : "off"); });
    auto s2 = segments->selectionChanged.Subscribe(
        [&](int index) { seen.push_back("segment " + std::to_string(index)); });

    toggle->setOn(true);
    segments->setSelectedSegmentIndex(1);
    EXPECT_TRUE(seen.empty());
    drag({{25, 15}, {25, 15}});
    // Three segments share 300 points, so x = 250 falls in the last one, index 2.
    drag({{250, 115}, {250, 115}});
    drag({{250, 115}, {250, 115}}); // choosing the chosen segment changes nothing
    window->makeFirstResponder(segments.get());
    key("Left");
    window->makeFirstResponder(toggle.get());
    key("Space");
    // The switch was on, so the tap turns it off and Space turns it on again. Left moves from
    // segment 2 to 1. The repeated tap on segment 2 leaves no entry.
    EXPECT_EQ(seen, (std::vector<std::string>{"off", "segment 2", "segment 1", "on"}));
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);
}

class Channels : public PickerViewDataSource, public PickerViewDelegate {
public:
    int numberOfComponents(PickerView&) override { return 2; }
    int numberOfRows(PickerView&, int component) override { return component == 0 ? 10 : 3; }
    std::string titleForRow(PickerView&, int row, int component) override
    {
        return std::to_string(component) + ":" + std::to_string(row);
    }
    void didSelectRow(PickerView&, int row, int component) override
    {
        // Stored as component then row, the reverse of the parameter order.
        chosen.push_back({component, row});
    }
    std::vector<std::pair<int, int>> chosen;
};

TEST_F(ControlsTest, PickerSelectsOnReleaseWheelAndKeys)
{
    auto model = std::make_shared<Channels>();
    auto picker = std::make_shared<PickerView>();
    picker->setFrame({0, 0, 400, 216});
    window->addSubview(picker);
    picker->setDataSource(model);
    picker->setDelegate(model);
    ASSERT_EQ(picker->numberOfComponents(), 2);
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);

    picker->selectRow(4, 0);
    picker->selectRow(9, 1); // clamped to the last row
    EXPECT_EQ(picker->selectedRowInComponent(0), 4);
    EXPECT_EQ(picker->selectedRowInComponent(1), 2);
    EXPECT_TRUE(model->chosen.empty());

    // Drag the first column up by three rows and a bit: nothing is chosen until release.
    window->sendTouch(1, TouchPhase::Began, {100, 150}, 0);
    // Starting at row 4, 3.3 rows up gives 7.3, which settles on row 7 at release. x = 100 lies in
    // the first of the two columns.
    window->sendTouch(1, TouchPhase::Moved, {100, 150 - 3.3 * PickerView::kRowHeight}, 0.1);
    EXPECT_TRUE(model->chosen.empty());
    window->sendTouch(1, TouchPhase::Ended, {100, 150 - 3.3 * PickerView::kRowHeight}, 0.2);
    EXPECT_EQ(picker->selectedRowInComponent(0), 7);

    // Two row heights of scrolling move the column from 7 to 9, its last row.
    window->sendScroll({100, 100}, 0, 2 * PickerView::kRowHeight);
    EXPECT_EQ(picker->selectedRowInComponent(0), 9);
    window->makeFirstResponder(picker.get());
    key("Right");
    key("Up");
    // The two selectRow() calls are absent. Right only moves to the second column and reports
    // nothing; Up then takes that column from 2 to 1.
    EXPECT_EQ(model->chosen, (std::vector<std::pair<int, int>>{{0, 7}, {0, 9}, {1, 1}}));
}

TEST_F(ControlsTest, ActivityIndicatorTurnsOnTheClockAndHidesWhenStopped)
{
    auto owner = std::make_shared<ActivityIndicatorView>();
    auto& spinner = *owner;
    EXPECT_TRUE(spinner.isHidden());
    spinner.startAnimating();
    EXPECT_FALSE(spinner.isHidden());
    const int before = spinner.phase();
    // The phase follows the test clock. Only a change is checked, so the animation's speed can be
    // altered without touching this test.
    advance(0.1);
    EXPECT_NE(spinner.phase(), before);
    spinner.stopAnimating();
    EXPECT_TRUE(spinner.isHidden());
    EXPECT_FALSE(spinner.isAnimating());
}

TEST_F(ControlsTest, SearchBarReportsTextScopeSearchAndCancel)
{
    auto bar = SearchBar::create();
    bar->setFrame({0, 0, 400, 100});
    bar->setShowsCancelButton(true);
    bar->setScopeButtonTitles({"Channels", "Movies"});
    bar->setShowsScopeBar(true);
    window->addSubview(bar);
    // The scope bar and cancel button need their frames before the taps below can be aimed at
    // them.
    window->layoutIfNeeded();
    std::vector<std::string> seen;
    auto a = bar->textDidChange.Subscribe([&](std::string t) { seen.push_back("text " + t); });
    auto b = bar->searchButtonClicked.Subscribe([&] { seen.push_back("search"); });
    auto c = bar->cancelButtonClicked.Subscribe([&] { seen.push_back("cancel"); });
    auto d = bar->selectedScopeButtonIndexDidChange.Subscribe(
        [&](int i) { seen.push_back("scope " + std::to_string(i)); });

    EXPECT_EQ(bar->selectedScopeButtonIndex(), 0);
    bar->searchTextField().becomeFirstResponder();
    window->sendText("news");
    key("Return");
    // Touches are given in window coordinates, so the frame is taken relative to the root. Ten
    // points in from the right edge hits the last of the two scopes, index 1; index 0 is already
    // selected.
    const Rect scope = bar->scopeBar().frameInRoot();
    drag({{scope.maxX() - 10, scope.midY()}, {scope.maxX() - 10, scope.midY()}});
    const Rect cancel = bar->cancelButton().frameInRoot();
    drag({{cancel.midX(), cancel.midY()}, {cancel.midX(), cancel.midY()}});
    // The text arrives in one piece and is reported once. Cancelling adds only "cancel", with no
    // further text change.
    EXPECT_EQ(seen, (std::vector<std::string>{"text news", "search", "scope 1", "cancel"}));
}

} // namespace
} // namespace tavlo::ui
