/*
 * Drives the sidebar with touches and a hand-advanced clock in a phone window, and checks where
 * its menu, dimming and content end up. The fixture gives the sidebar a recording menu and a plain
 * content controller before showing it. Tests then call OpenMenu or CloseMenu or send touches, and
 * advance the clock, because animated positions move with it alone. What is drawn is read from
 * presentation values, and the menu's list of heard notifications gives the order of events.
 */
#include "ShellTestSupport.h"

#include "app/shell/sidebar/SidebarViewController.h"

#include <gtest/gtest.h>

namespace tavlo::shell {
namespace {

// A menu with the sidebar's default settings that records the notifications it hears.
class RecordingMenu : public ui::ViewController, public SidebarMenu {
public:
    const SidebarSettings& Settings() const override { return settings; }
    void MenuWillOpen() override { heard.push_back("will open"); }
    void MenuDidOpen() override { heard.push_back("did open"); }
    void MenuWillClose() override { heard.push_back("will close"); }
    void MenuDidClose() override { heard.push_back("did close"); }

    SidebarSettings settings;
    std::vector<std::string> heard;
};

class SidebarViewControllerTest : public testing::ShellScreenTest {
protected:
    void SetUp() override
    {
        // The window has to exist before Show can put the sidebar in it. Menu and content are set
        // first, so the sidebar has both when it appears.
        ShellScreenTest::SetUp();
        MakeWindow(ui::UserInterfaceIdiom::Phone);
        sidebar = std::make_shared<SidebarViewController>();
        menu = std::make_shared<RecordingMenu>();
        content = std::make_shared<ui::ViewController>();
        sidebar->SetMenuViewController(menu);
        sidebar->SetContentViewController(content);
        Show(sidebar);
    }
    // Reads the position as drawn at the current clock time, so a half-done animation gives a
    // value between -225 and 0.
    double MenuX() const { return sidebar->MenuContainerView().presentation().frame.origin.x; }

    std::shared_ptr<SidebarViewController> sidebar;
    std::shared_ptr<RecordingMenu> menu;
    std::shared_ptr<ui::ViewController> content;
};

TEST_F(SidebarViewControllerTest, IsFoundAtTheRootOfItsWindow)
{
    EXPECT_EQ(SidebarViewController::AtRootOf(*host), sidebar.get());
    // The fixture still holds the sidebar here, so the null answer comes from the changed root and
    // not from a destroyed controller.
    host->setRootViewController(std::make_shared<ui::ViewController>());
    EXPECT_EQ(SidebarViewController::AtRootOf(*host), nullptr);
}

TEST_F(SidebarViewControllerTest, StartsClosedWithTheContentFillingTheWindow)
{
    EXPECT_FALSE(sidebar->IsMenuOpen());
    EXPECT_EQ(content->view().frame(), (ui::Rect{0, 0, 390, 844}));
    EXPECT_TRUE(sidebar->MenuContainerView().isHidden());
    // At x = -225 and 225 wide, the menu's right edge lies exactly on the window's left edge.
    EXPECT_DOUBLE_EQ(sidebar->MenuContainerView().frame().origin.x, -225);
    EXPECT_DOUBLE_EQ(sidebar->MenuContainerView().frame().size.width, 225);
}

TEST_F(SidebarViewControllerTest, OpensAndClosesOverItsAnimationOnTheClock)
{
    sidebar->OpenMenu(true);
    EXPECT_EQ(menu->heard, std::vector<std::string>{"will open"});
    EXPECT_DOUBLE_EQ(MenuX(), -225) << "nothing moves before the clock does";
    advance(SidebarViewController::kAnimationDuration / 2);
    EXPECT_GT(MenuX(), -225);
    EXPECT_LT(MenuX(), 0);
    const double dimming = sidebar->DimmingView().presentation().alpha;
    EXPECT_GT(dimming, 0);
    EXPECT_LT(dimming, 0.5);
    advance(SidebarViewController::kAnimationDuration);
    // One and a half durations have passed by now; this extra step leaves room for anything the
    // animation's end schedules.
    advance(0.01);
    EXPECT_DOUBLE_EQ(MenuX(), 0);
    EXPECT_DOUBLE_EQ(sidebar->DimmingView().presentation().alpha, 0.5);
    EXPECT_TRUE(sidebar->IsMenuOpen());
    EXPECT_EQ(menu->heard, (std::vector<std::string>{"will open", "did open"}));

    sidebar->CloseMenu(true);
    advance(SidebarViewController::kAnimationDuration + 0.01);
    advance(0.01);
    EXPECT_DOUBLE_EQ(MenuX(), -225);
    EXPECT_TRUE(sidebar->MenuContainerView().isHidden());
    EXPECT_EQ(menu->heard.back(), "did close");
}

TEST_F(SidebarViewControllerTest, APanDragsTheMenuAndTheReleaseDecides)
{
    struct Case {
        const char* name;
        double dragTo;
        bool opens;
    };
    const Case cases[] = {
        {"dragged past half its width", 160, true},
        {"dragged a little", 60, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Closes without animation, so the second case doesn't start from the menu the first one
        // left open.
        sidebar->CloseMenu(false);
        // Slow steps, so the release speed stays below a flick.
        Touch(ui::TouchPhase::Began, {10, 400});
        for (double x = 10; x <= c.dragTo; x += 10) {
            advance(0.1);
            Touch(ui::TouchPhase::Moved, {x, 400}, 0.1);
        }
        // A drag to 160 moves 150 of 225 points, a fraction of about 0.67 and a menu at -75; a
        // drag to 60 gives about 0.22 and -175. The tolerances allow for a few points lost before
        // the pan is recognised.
        EXPECT_NEAR(sidebar->OpenFraction(), (c.dragTo - 10) / 225, 0.05);
        EXPECT_NEAR(MenuX(), -225 + (c.dragTo - 10), 12);
        // The finger rests before it lifts, so the release is judged by position and not by speed.
        advance(0.3);
        Touch(ui::TouchPhase::Ended, {c.dragTo, 400}, 0.3);
        advance(SidebarViewController::kAnimationDuration + 0.01);
        advance(0.01);
        EXPECT_EQ(sidebar->IsMenuOpen(), c.opens);
        EXPECT_DOUBLE_EQ(MenuX(), c.opens ? 0 : -225);
    }
}

TEST_F(SidebarViewControllerTest, ATapOnTheDimmedContentClosesTheMenu)
{
    sidebar->OpenMenu(false);
    ASSERT_TRUE(sidebar->IsMenuOpen());
    // The menu covers x from 0 to 225, so 300 lands on the dimmed content beside it.
    Touch(ui::TouchPhase::Began, {300, 400});
    Touch(ui::TouchPhase::Ended, {300, 400});
    advance(0.5);
    advance(0.01);
    EXPECT_FALSE(sidebar->IsMenuOpen());
}

TEST_F(SidebarViewControllerTest, WithoutPanningAllowedADragLeavesTheMenuClosed)
{
    // The sidebar already has its menu, so this takes effect only if the setting is read when the
    // drag arrives.
    menu->settings.OpensWithPan = false;
    Touch(ui::TouchPhase::Began, {10, 400});
    for (double x = 20; x <= 200; x += 20) {
        advance(0.05);
        Touch(ui::TouchPhase::Moved, {x, 400});
    }
    Touch(ui::TouchPhase::Ended, {200, 400});
    advance(0.5);
    EXPECT_DOUBLE_EQ(sidebar->OpenFraction(), 0);
}

TEST_F(SidebarViewControllerTest, NewContentReplacesTheOldAndClosesTheMenu)
{
    sidebar->OpenMenu(false);
    auto next = std::make_shared<ui::ViewController>();
    sidebar->SetContentViewController(next);
    advance(0.5);
    advance(0.01);
    EXPECT_EQ(sidebar->ContentViewController(), next.get());
    // The old content must leave both the controller tree and the view tree; the fixture's pointer
    // keeps it alive for these checks.
    EXPECT_EQ(content->parentViewController(), nullptr);
    EXPECT_FALSE(content->view().superview());
    EXPECT_FALSE(sidebar->IsMenuOpen());
}

} // namespace
} // namespace tavlo::shell
