/*
 * Checks a set of view helpers: measuring text, rounding points, telling whether a controller is
 * presented modally, taking snapshots and attaching a spring to an animator. The tests share no
 * state of their own and can be read singly. Those that involve presentation or animation build a
 * small tree of views or controllers first.
 */
#include "ui/kit/utilities/ViewUtilities.h"

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controllers/WindowRootHost.h"
#include "platform/ui/dynamics/AttachmentBehavior.h"
#include "platform/ui/dynamics/DynamicAnimator.h"
#include "platform/ui/dynamics/DynamicItem.h"
#include "platform/ui/tests/UiTestSupport.h"

#include <cmath>

namespace tavlo::kit {
namespace {

using ViewUtilitiesTest = ui::testing::UiTest;

TEST_F(ViewUtilitiesTest, TextHeightsGrowInWholeLines)
{
    EXPECT_EQ(ViewUtilities::HeightForText("", 100), 0);
    const double oneLine = ViewUtilities::HeightForText("Ag", 1'000);
    // The gain from a second line is measured separately, since a first line need not be exactly
    // as high as each line after it.
    const double step = ViewUtilities::HeightForText("Ag\nAg", 1'000) - oneLine;
    EXPECT_GT(oneLine, 15);
    EXPECT_LT(oneLine, 25);
    EXPECT_GT(step, 15);
    EXPECT_NEAR(ViewUtilities::HeightForText("One\nTwo\nThree", 1'000), oneLine + 2 * step, 1);

    // Narrower widths wrap the same sentence onto more whole lines.
    const std::string sentence = "The quick brown fox jumps over the lazy dog again and again";
    // Turns a height back into a number of lines by measuring one "Ag", then two, up to thirty, at
    // a width where none of them wraps. Exact comparison works because both heights come from the
    // same function. A height that matches no whole number of lines gives 0, which fails the check
    // in the loop below.
    const auto linesOfHeight = [](double height) {
        std::string text = "Ag";
        for (int lines = 1; lines <= 30; ++lines, text += "\nAg") {
            if (ViewUtilities::HeightForText(text, 1'000) == height)
                return lines;
        }
        return 0;
    };
    // Starting at 0 makes the widest case prove at least one line; each narrower width must then
    // need strictly more.
    int previousLines = 0;
    for (double width : {10'000.0, 200.0, 100.0, 60.0}) {
        const int lines = linesOfHeight(ViewUtilities::HeightForText(sentence, width));
        EXPECT_GT(lines, previousLines) << "width " << width;
        previousLines = lines;
    }
    EXPECT_GE(previousLines, 4);
}

TEST_F(ViewUtilitiesTest, FloorPointRoundsBothCoordinatesDown)
{
    // Rounding is downwards and not towards zero, so -0.5 becomes -1.
    EXPECT_EQ(ViewUtilities::FloorPoint({-0.5, 2.9}), (ui::Point{-1, 2}));
    EXPECT_EQ(ViewUtilities::FloorPoint({3, -7}), (ui::Point{3, -7}));
}

TEST_F(ViewUtilitiesTest, AControllerIsModalOnlyWhenItOrItsNavigationWasPresented)
{
    auto window = std::make_shared<ui::Window>(ui::Rect{0, 0, 400, 600});
    ui::WindowRootHost host(*window);
    auto root = std::make_shared<ui::ViewController>();
    host.setRootViewController(root);

    auto presentedRoot = std::make_shared<ui::ViewController>();
    auto presentedNavigation = std::make_shared<ui::NavigationController>(presentedRoot);
    auto pushedRoot = std::make_shared<ui::ViewController>();
    auto pushed = std::make_shared<ui::ViewController>();
    // This navigation controller is neither shown by the window nor presented, so being inside a
    // navigation controller is not enough to count as modal.
    auto plainNavigation = std::make_shared<ui::NavigationController>(pushedRoot);
    plainNavigation->pushViewController(pushed, false);

    root->presentViewController(presentedNavigation, false);
    advance(1);

    // Only the navigation controller was presented; its root counts through it.
    EXPECT_TRUE(ViewUtilities::IsPresentedModally(*presentedRoot));
    EXPECT_TRUE(ViewUtilities::IsPresentedModally(*presentedNavigation));
    EXPECT_FALSE(ViewUtilities::IsPresentedModally(*pushed));
    EXPECT_FALSE(ViewUtilities::IsPresentedModally(*root));
}

TEST_F(ViewUtilitiesTest, ASnapshotHasTheViewsSizeAndContent)
{
    auto view = std::make_shared<ui::View>();
    view->setFrame({30, 40, 20, 10});
    view->setBackgroundColor(ui::Color::rgba(1, 0, 0));
    const auto image = ViewUtilities::Snapshot(*view, 2);
    // The 20 by 10 view at scale 2 gives 40 by 20 pixels.
    EXPECT_EQ(image->pixelWidth(), 40);
    EXPECT_EQ(image->pixelHeight(), 20);
    // Opaque red, with alpha in the highest byte. The view sits at (30, 40), outside a 20 by 10
    // image, so the corner is red only if that position is left out of the drawing.
    EXPECT_EQ(image->pixels()[0], 0xFFFF0000u);
}

TEST_F(ViewUtilitiesTest, AttachingWithASpringSetsItAndRunsIt)
{
    auto container = std::make_shared<ui::View>();
    auto item = std::make_shared<ui::View>();
    container->addSubview(item);
    ui::DynamicAnimator animator(container);
    auto attachment =
        std::make_shared<ui::AttachmentBehavior>(ui::DynamicItem::forView(item), ui::Point{0, 0});
    ViewUtilities::AttachWithSpring(animator, attachment, 0.7, 1.5);
    EXPECT_EQ(attachment->damping(), 0.7);
    EXPECT_EQ(attachment->frequency(), 1.5);
    ASSERT_EQ(animator.behaviors().size(), 1u);

    // A null attachment is ignored, so the animator still has just the one behavior.
    ViewUtilities::AttachWithSpring(animator, nullptr, 0.7, 1.5);
    EXPECT_EQ(animator.behaviors().size(), 1u);
}

} // namespace
} // namespace tavlo::kit
