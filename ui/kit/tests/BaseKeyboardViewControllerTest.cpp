/*
 * Feeds keyboard changes to a controller, first through direct calls and then through the
 * toolkit's show and hide notifications, and checks what reaches its overridden hook. A recording
 * subclass stores the reports in order of arrival. The controller's view has to be loaded with
 * view() first, since changes that come earlier are dropped.
 */
#include "ui/kit/controllers/BaseKeyboardViewController.h"

#include "platform/ui/tests/UiTestSupport.h"
#include "platform/ui/text/KeyboardNotifications.h"

#include <vector>

namespace tavlo::kit {
namespace {

class RecordingKeyboardController : public BaseKeyboardViewController {
public:
    struct Report {
        KeyboardVisibility visibility;
        double extent;
    };
    std::vector<Report> reports;

protected:
    void KeyboardVisibilityChanged(KeyboardVisibility visibility, double extent) override
    {
        reports.push_back({visibility, extent});
    }
};

using BaseKeyboardViewControllerTest = ui::testing::UiTest;

// A landscape keyboard: wide and low. Its extent into the screen is its height.
constexpr ui::Rect kLandscapeKeyboard{0, 500, 1024, 268};
// Both frames end at the bottom of their screen: 700 + 324 = 1024 here, 500 + 268 = 768 in
// landscape.
constexpr ui::Rect kPortraitKeyboard{0, 700, 768, 324};

TEST_F(BaseKeyboardViewControllerTest, ReportsTheKeyboardsHeightInEitherOrientation)
{
    RecordingKeyboardController controller;
    controller.view();
    // The start frame comes before the end frame. The expected 268 is the height of the end frame,
    // not its width of 1024.
    controller.KeyboardWillChange(
        {KeyboardVisibility::Shown, {0, 768, 1024, 268}, kLandscapeKeyboard});
    controller.KeyboardWillChange(
        {KeyboardVisibility::Shown, {0, 1024, 768, 324}, kPortraitKeyboard});
    // Hiding reports the frame the keyboard starts from.
    controller.KeyboardWillChange(
        {KeyboardVisibility::Hidden, kLandscapeKeyboard, {0, 768, 1024, 0}});

    ASSERT_EQ(controller.reports.size(), 3u);
    EXPECT_EQ(controller.reports[0].visibility, KeyboardVisibility::Shown);
    EXPECT_EQ(controller.reports[0].extent, 268);
    EXPECT_EQ(controller.reports[1].extent, 324);
    EXPECT_EQ(controller.reports[2].visibility, KeyboardVisibility::Hidden);
    // The end frame of the hide has height 0, so 268 can come only from the start frame.
    EXPECT_EQ(controller.reports[2].extent, 268);
}

TEST_F(BaseKeyboardViewControllerTest, NotificationsBeforeTheViewLoadsReachNothing)
{
    RecordingKeyboardController controller;
    controller.KeyboardWillChange({KeyboardVisibility::Shown, {}, kPortraitKeyboard});
    EXPECT_TRUE(controller.reports.empty());
}

TEST_F(BaseKeyboardViewControllerTest, TheWindowsKeyboardNotificationsReachALoadedController)
{
    RecordingKeyboardController controller;
    // No view is loaded yet, so the same notification that is reported further down must leave the
    // list empty here.
    ui::KeyboardNotifications::willShow().Raise({{}, kPortraitKeyboard, 0.25});
    EXPECT_TRUE(controller.reports.empty());

    controller.view();
    ui::KeyboardNotifications::willShow().Raise({{}, kPortraitKeyboard, 0.25});
    ui::KeyboardNotifications::willHide().Raise({kPortraitKeyboard, {}, 0.25});

    ASSERT_EQ(controller.reports.size(), 2u);
    EXPECT_EQ(controller.reports[0].extent, 324);
    EXPECT_EQ(controller.reports[1].visibility, KeyboardVisibility::Hidden);
    EXPECT_EQ(controller.reports[1].extent, 324);
}

} // namespace
} // namespace tavlo::kit
