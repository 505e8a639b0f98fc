/*
 * Checks how two container controllers show, hide and move their child screens. Window resizes
 * switch the split view between two columns and a single stack, and touches sent through the
 * window drive the tab bar. Results are read back from view frames, appearance states and a log of
 * lifecycle calls. Taking that log also empties it, so each check sees just the calls made since
 * the last one. Pushes and tab changes run on a test clock that has to be advanced before their
 * outcome is checked.
 */
#include "platform/ui/controllers/SplitViewController.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/TabBarController.h"

#include "ControllerTestSupport.h"

namespace tavlo::ui {
namespace {

using testing::ControllerTest;
using testing::LoggingController;
using Log = std::vector<std::string>;

class SplitViewControllerTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        list = make("list");
        detail = make("detail");
        primary = std::make_shared<NavigationController>(list);
        secondary = std::make_shared<NavigationController>(detail);
        split = std::make_shared<SplitViewController>();
        split->setViewControllers({primary, secondary});
        host->setRootViewController(split);
        resize(1000, 700);
        // Drops the calls logged during set-up, so a test sees just those it causes itself.
        takeLog();
    }
    std::shared_ptr<LoggingController> list, detail;
    std::shared_ptr<NavigationController> primary, secondary;
    std::shared_ptr<SplitViewController> split;
};

TEST_F(SplitViewControllerTest, ShowsBothColumnsAtRegularWidth)
{
    EXPECT_FALSE(split->isCollapsed());
    EXPECT_EQ(primary->view().frame(), (Rect{0, 0, 320, 700}));
    // The secondary column starts half a point after the primary's 320 points, leaving a thin gap:
    // 320 + 0.5 = 320.5.
    EXPECT_EQ(secondary->view().frame().origin.x, 320.5);
    EXPECT_EQ(list->appearanceState(), AppearanceState::Appeared);
    EXPECT_EQ(detail->appearanceState(), AppearanceState::Appeared);
}

TEST_F(SplitViewControllerTest, CollapsesAndExpandsWhenTheWindowCrossesTheCompactWidth)
{
    // 360 points counts as compact and 700, used further down, as regular, so the switch lies
    // between them.
    resize(360, 700);
    EXPECT_TRUE(split->isCollapsed());
    // The detail screen moved onto the primary stack and is the one showing.
    EXPECT_EQ(primary->viewControllers().size(), 2u);
    EXPECT_EQ(primary->topViewController(), detail.get());
    EXPECT_EQ(primary->view().frame(), (Rect{0, 0, 360, 700}));
    EXPECT_EQ(list->appearanceState(), AppearanceState::Disappeared);
    EXPECT_EQ(detail->appearanceState(), AppearanceState::Appeared);
    // While collapsed, the secondary navigation controller is out of the hierarchy; expanding puts
    // it back with the detail screen on top.
    EXPECT_EQ(secondary->parentViewController(), nullptr);

    resize(700, 700);
    EXPECT_FALSE(split->isCollapsed());
    EXPECT_EQ(primary->viewControllers().size(), 1u);
    EXPECT_EQ(secondary->topViewController(), detail.get());
    EXPECT_EQ(list->appearanceState(), AppearanceState::Appeared);
    EXPECT_EQ(detail->appearanceState(), AppearanceState::Appeared);
    // Moving between the columns is not leaving: no screen finished on the way.
    for (const auto& entry : takeLog())
        EXPECT_NE(entry, "detail.viewDidLoad");
}

TEST_F(SplitViewControllerTest, ShowDetailReplacesTheSecondaryOrPushesWhenCollapsed)
{
    auto other = make("other");
    split->showDetailViewController(other);
    EXPECT_EQ(split->secondaryViewController(), other.get());
    EXPECT_EQ(other->appearanceState(), AppearanceState::Appeared);
    EXPECT_EQ(secondary->parentViewController(), nullptr);

    // Once collapsed there is no secondary column to replace, so the same call pushes onto the
    // primary stack instead.
    resize(360, 700);
    auto third = make("third");
    split->showDetailViewController(third);
    advance(1);
    EXPECT_EQ(primary->topViewController(), third.get());
}

// Vetoes the tab titled "locked" and records the titles reported as selected, so a refused tap
// shows as a missing entry.
class SelectionDelegate : public TabBarControllerDelegate {
public:
    bool shouldSelectViewController(TabBarController&, ViewController& c) override
    {
        return c.title() != "locked";
    }
    void didSelectViewController(TabBarController&, ViewController& c) override
    {
        selected.push_back(c.title());
    }
    std::vector<std::string> selected;
};

TEST_F(ControllerTest, TabBarControllerShowsOneTabAndAsksItsDelegate)
{
    auto tabs = std::make_shared<TabBarController>();
    auto delegate = std::make_shared<SelectionDelegate>();
    tabs->delegate = delegate;
    tabs->setViewControllers({make("live"), make("locked"), make("settings")});
    host->setRootViewController(tabs);
    resize(600, 400);
    // Tabs load lazily: the two unselected screens have logged nothing, not even viewDidLoad.
    EXPECT_EQ(takeLog(), (Log{"live.viewDidLoad", "live.viewWillAppear", "live.viewDidAppear"}));
    auto& bar = tabs->tabBar();
    const Rect third = bar.frameForItem(2);
    window->sendTouch(1, TouchPhase::Began, bar.convertPointTo({third.midX(), 20}, window.get()),
                      0);
    window->sendTouch(1, TouchPhase::Ended, bar.convertPointTo({third.midX(), 20}, window.get()),
                      0.05);
    advance(1);
    EXPECT_EQ(tabs->selectedIndex(), 2);
    // The new screen loads when it is first selected, after the old one is told it will disappear;
    // both "did" calls come after both "will" calls.
    EXPECT_EQ(takeLog(),
              (Log{"live.viewWillDisappear", "settings.viewDidLoad", "settings.viewWillAppear",
                   "live.viewDidDisappear", "settings.viewDidAppear"}));
    const Rect second = bar.frameForItem(1);
    window->sendTouch(2, TouchPhase::Began, bar.convertPointTo({second.midX(), 20}, window.get()),
                      2);
    window->sendTouch(2, TouchPhase::Ended, bar.convertPointTo({second.midX(), 20}, window.get()),
                      2.05);
    advance(1);
    // The veto leaves the selection on index 2, and the delegate hears of neither the refused tap
    // nor the initial selection of "live".
    EXPECT_EQ(tabs->selectedIndex(), 2);
    EXPECT_EQ(delegate->selected, (std::vector<std::string>{"settings"}));
    EXPECT_EQ(tabs->selectedViewController()->view().frame(),
              (Rect{0, 0, 600, 400 - TabBar::kHeight}));
}

} // namespace
} // namespace tavlo::ui
